// One result field of an analysis, kept by name in AnalysisResults: a value or a vector
// per node or element, with its range and the top of the user's colour scale.
#pragma once

#include "geometry/Point3d.h"

#include <vector>

class ResultRecord {
public:
    // The quantity held, the caller's own code: stored and copied, never read here.
    enum Type : int {
        UNDEFINED = 0,
    };
    enum Field : int {
        SCALAR = 0,
        VECTOR = 1,
    };

    // Empty: no values, indices -1, values 0, a scalar field of undefined type.
    ResultRecord() = default;
    // VECTOR: count vectors from 3 count values (x, y, z of each in turn); otherwise
    // count scalars. The range is calculated.
    ResultRecord(Field field, Type type, const double* values, int count);
    ResultRecord(Field field, Type type, const float* values, int count);
    ResultRecord(Type type, const std::vector<Point3d>& values);
    ResultRecord(Type type, const std::vector<double>& values);
    // Copies every member as it stands (no range calculation).
    ResultRecord(const ResultRecord&) = default;
    ResultRecord& operator=(const ResultRecord&) = default;

    double GetMaxVal() const { return m_maxVal; }
    double GetMinVal() const { return m_minVal; }
    // Set to the maximum by every range calculation.
    double GetUserMax() const { return m_userMax; }
    // -1 when the record holds no values; the first of equal values keeps the index.
    int GetMaxIndex() const { return m_maxIndex; }
    int GetMinIndex() const { return m_minIndex; }
    Type GetType() const { return m_type; }
    Field GetField() const { return m_field; }
    const std::vector<Point3d>& GetVectorValues() const { return m_vectorValues; }
    const std::vector<double>& GetScalarValues() const { return m_scalarValues; }

private:
    template <class T>
    void Take(const T* values, int count);
    // Over the lengths of the vectors for a vector field, else over the scalars.
    void CalculateRange();

    std::vector<Point3d> m_vectorValues;
    std::vector<double> m_scalarValues;
    Type m_type = UNDEFINED;
    Field m_field = SCALAR;
    int m_maxIndex = -1;
    int m_minIndex = -1;
    double m_maxVal = 0.0;
    double m_minVal = 0.0;
    double m_userMax = 0.0;
};
