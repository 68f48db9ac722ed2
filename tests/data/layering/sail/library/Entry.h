// Shares the rank of geometry.
#pragma once
