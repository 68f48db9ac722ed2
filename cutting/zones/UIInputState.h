// The seam editor's input state as the host hands it to a drag: while the first flag is
// set the orthogonal and mitre snaps stand aside.
#pragma once

struct UIInputState {
    bool first = false;
    bool second = false;
};
