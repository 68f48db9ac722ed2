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

    int StartDocument(int option) override { return Add({.op = "StartDocument", .code1 = option}); }
    int EndDocument() override { return Add({.op = "EndDocument"}); }
    int SetOffset(Point2d offset) override { return Add({.op = "SetOffset", .origin = offset}); }
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override
    {
        return Add({.op = "StartPattern", .text = Text(name), .origin = origin, .range = yRange, .angle = angle});
    }
    int EndOutline() override { return Add({.op = "EndOutline"}); }
    int EndPattern() override { return Add({.op = "EndPattern"}); }
    int StartFibers() override { return Add({.op = "StartFibers"}); }
    int StartFiberGroup(char* name, int group) override
    {
        return Add({.op = "StartFiberGroup", .text = Text(name), .code1 = group});
    }
    int EndFiberGroup() override { return Add({.op = "EndFiberGroup"}); }
    int WritePolyLine(char* layer, int code1, int code2, Point2d* points, int count, bool reverse) override
    {
        return Add({.op = "WritePolyLine", .layer = Text(layer), .code1 = code1, .code2 = code2, .flag = reverse,
                    .points = Points(points, count)});
    }
    int WritePolyLineFiber(char* layer, int code, bool alternate, Point2d* points, int count, int group) override
    {
        return Add({.op = "WritePolyLineFiber", .layer = Text(layer), .code1 = code, .code2 = group,
                    .flag = alternate, .points = Points(points, count)});
    }
    int WritePolySpline(char* layer, int code1, int code2, Point2d* points, int count, bool reverse) override
    {
        return Add({.op = "WritePolySpline", .layer = Text(layer), .code1 = code1, .code2 = code2, .flag = reverse,
                    .points = Points(points, count)});
    }
    int WriteNativeString(char* layer, char* text, Point2d position, double angle, double height) override
    {
        return Add({.op = "WriteNativeString", .layer = Text(layer), .text = Text(text), .origin = position,
                    .angle = angle, .height = height});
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
    int Add(Call c)
    {
        calls.push_back(std::move(c));
        return 1;
    }
    static std::string Text(const char* s) { return s ? s : ""; }
    static std::vector<Point2d> Points(const Point2d* p, int n)
    {
        return p && n > 0 ? std::vector<Point2d>(p, p + n) : std::vector<Point2d>();
    }
};

} // namespace testsupport
