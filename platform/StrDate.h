// Today's date in the C run-time's short form, which older design files store as the
// date of a new design.
#pragma once

// Writes today's local date as "MM/DD/YY" and its terminating zero into buffer (at
// least nine bytes); returns buffer.
char* _strdate(char* buffer);
