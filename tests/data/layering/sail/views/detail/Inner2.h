// Internal to sail/views.
#pragma once
