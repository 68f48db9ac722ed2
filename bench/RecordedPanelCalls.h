// A panel output recorded once (by testsupport::RecordingPanelWriter) played into a
// cutting-file writer as one document, so that a writer's bench times the writer and
// not the panel development.
#pragma once

#include "exchange/panelWriter.h"
#include "support/RecordingPanelWriter.h"

#include <string>
#include <vector>

namespace benchreplay {

inline void ReplayPanelCalls(panelWriter& w, const std::vector<testsupport::RecordingPanelWriter::Call>& calls)
{
    w.StartDocument(0);
    for (const auto& c : calls) {
        std::string layer = c.layer, text = c.text;
        Point2d* points = const_cast<Point2d*>(c.points.data());
        const int count = static_cast<int>(c.points.size());
        if (c.op == "StartPattern")
            w.StartPattern(c.origin, c.angle, text.data(), c.range);
        else if (c.op == "EndPattern")
            w.EndPattern();
        else if (c.op == "EndOutline")
            w.EndOutline();
        else if (c.op == "WritePolyLine")
            w.WritePolyLine(layer.data(), c.code1, c.code2, points, count, c.flag);
        else if (c.op == "WritePolySpline")
            w.WritePolySpline(layer.data(), c.code1, c.code2, points, count, c.flag);
        else if (c.op == "WritePolyLineFiber")
            w.WritePolyLineFiber(layer.data(), c.code1, c.flag, points, count, c.code2);
        else if (c.op == "WriteNativeString")
            w.WriteNativeString(layer.data(), text.data(), c.origin, c.angle, c.height);
    }
    w.EndDocument();
}

} // namespace benchreplay
