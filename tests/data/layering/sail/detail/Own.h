// Internal to sail, and so to its subfolders.
#pragma once
