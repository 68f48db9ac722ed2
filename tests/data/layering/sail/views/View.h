// Ranks above its parent folder.
#pragma once
