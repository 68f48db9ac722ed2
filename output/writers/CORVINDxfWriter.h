// The block DXF cutting file for CORVIN cutters: a line of a single point is a POINT,
// and a "d" point (a drill or marking point) gets a closed diamond around it on
// layer 9 for the operator to see.
#pragma once

#include "output/writers/AeronautDXFWriter.h"

class CORVINDxfWriter : public AeronautDXFWriter {
public:
    CORVINDxfWriter(const CString& path, const CString& comment, bool strokeText);

    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
};
