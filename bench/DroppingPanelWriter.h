// A cutting-file writer that answers every call and keeps nothing but a count of the
// patterns, so a bench times the writing code and not a file.
#pragma once

#include "exchange/panelWriter.h"

#include <benchmark/benchmark.h>

class DroppingPanelWriter : public panelWriter {
public:
    DroppingPanelWriter() : panelWriter(false, ".null", false) {}
    int StartDocument(int) override { return 1; }
    int EndDocument() override { return 1; }
    int SetOffset(Point2d) override { return 1; }
    int StartPattern(Point2d, double, char*, Point2d) override
    {
        ++patterns;
        return 1;
    }
    int EndPattern() override { return 1; }
    int WritePolyLine(char*, int, int, Point2d* points, int, bool) override
    {
        benchmark::DoNotOptimize(points);
        return 1;
    }
    int WritePolySpline(char*, int, int, Point2d* points, int, bool) override
    {
        benchmark::DoNotOptimize(points);
        return 1;
    }
    int WriteNativeString(char*, char* text, Point2d, double, double) override
    {
        benchmark::DoNotOptimize(text);
        return 1;
    }
    long patterns = 0;
};
