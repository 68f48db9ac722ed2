// Internal to geometry.
