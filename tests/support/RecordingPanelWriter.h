// A cutting-file writer that keeps every call made to it, in order, so that tests
// can read what a panel wrote: the pattern brackets, each polyline with its layer,
// codes and points (reversed lines keep the order they were given in), and texts.
#pragma once

#include "exchange/panelWriter.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingPanelWriter : public panelWriter {
public:
    struct Call {
        // "StartDocument", "StartPattern", "WritePolyLine", "WriteNativeString" ...
        std::string op{};
        std::string layer{};
        std::string text{};
        int code1 = 0;
        int code2 = 0;
        bool flag = false;
        Point2d origin{0.0, 0.0};
        Point2d range{0.0, 0.0};
        double angle = 0.0;
        double height = 0.0;
        std::vector<Point2d> points{};
    };

    // No stroke font: the tests give one through LoadStrokeFont where they need it.
    explicit RecordingPanelWriter(bool strokeText = false, bool canPlotReferenceLines = false)
        : panelWriter(strokeText, ".rec", canPlotReferenceLines)
    {
        font.clear();
    }

    int StartDocument(int option) override
    {
        Call& c = Add("StartDocument");
        c.code1 = option;
        return 1;
    }
    int EndDocument() override { return Mark("EndDocument"); }
    int SetOffset(Point2d offset) override
    {
        Add("SetOffset").origin = offset;
        return 1;
    }
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override
    {
        Call& c = Add("StartPattern");
        c.text = Text(name);
        c.origin = origin;
        c.range = yRange;
        c.angle = angle;
        return 1;
    }
    int EndOutline() override { return Mark("EndOutline"); }
    int EndPattern() override { return Mark("EndPattern"); }
    int StartFibers() override { return Mark("StartFibers"); }
    int StartFiberGroup(char* name, int group) override
    {
        Call& c = Add("StartFiberGroup");
        c.text = Text(name);
        c.code1 = group;
        return 1;
    }
    int EndFiberGroup() override { return Mark("EndFiberGroup"); }
    int StartMoldBlock() override { return Mark("StartMoldBlock"); }
    int EndMoldBlock() override { return Mark("EndMoldBlock"); }
    int WritePolyLine(char* layer, int code1, int code2, Point2d* points, int count, bool reverse) override
    {
        return Line("WritePolyLine", layer, code1, code2, points, count, reverse);
    }
    int WritePolyLineFiber(char* layer, int code, bool alternate, Point2d* points, int count, int group) override
    {
        return Line("WritePolyLineFiber", layer, code, group, points, count, alternate);
    }
    int WritePolySpline(char* layer, int code1, int code2, Point2d* points, int count, bool reverse) override
    {
        return Line("WritePolySpline", layer, code1, code2, points, count, reverse);
    }
    int WriteNativeString(char* layer, char* text, Point2d position, double angle, double height) override
    {
        Call& c = Add("WriteNativeString");
        c.layer = Text(layer);
        c.text = Text(text);
        c.origin = position;
        c.angle = angle;
        c.height = height;
        return 1;
    }

    // The calls of one kind, in order.
    std::vector<Call> Of(const std::string& op) const
    {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.op == op)
                out.push_back(c);
        }
        return out;
    }

    std::vector<Call> calls;

private:
    Call& Add(const char* op)
    {
        calls.emplace_back();
        calls.back().op = op;
        return calls.back();
    }
    int Mark(const char* op)
    {
        Add(op);
        return 1;
    }
    // A fibre line keeps its group in code2 and its alternate flag in flag.
    int Line(const char* op, char* layer, int code1, int code2, Point2d* points, int count, bool flag)
    {
        Call& c = Add(op);
        c.layer = Text(layer);
        c.code1 = code1;
        c.code2 = code2;
        c.flag = flag;
        c.points = Points(points, count);
        return 1;
    }
    static std::string Text(const char* s) { return s ? s : ""; }
    static std::vector<Point2d> Points(const Point2d* p, int n)
    {
        return p && n > 0 ? std::vector<Point2d>(p, p + n) : std::vector<Point2d>();
    }
};

} // namespace testsupport
