// Result records from the arrays and lists an analysis hands over, and their range.
#include "analysis/struct/ResultRecord.h"

// Copies caller data into one of two lists, scalars or vectors, and finds the range over it. Each
// constructor fills its list first and then calls CalculateRange, which reads the list the field
// selects. Null or empty input leaves both lists empty, so the default range stands.
template <class T>
void ResultRecord::Take(const T* values, int count)
{
    if (values == nullptr || count <= 0)
        return;
    if (m_field == VECTOR) {
        m_vectorValues.reserve(count);
        for (int i = 0; i < count; ++i)
            m_vectorValues.emplace_back(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    } else {
        m_scalarValues.assign(values, values + count);
    }
}

ResultRecord::ResultRecord(Field field, Type type, const double* values, int count) : m_type(type), m_field(field)
{
    Take(values, count);
    CalculateRange();
}

ResultRecord::ResultRecord(Field field, Type type, const float* values, int count) : m_type(type), m_field(field)
{
    Take(values, count);
    CalculateRange();
}

ResultRecord::ResultRecord(Type type, const std::vector<Point3d>& values)
    : m_vectorValues(values), m_type(type), m_field(VECTOR)
{
    CalculateRange();
}

ResultRecord::ResultRecord(Type type, const std::vector<double>& values)
    : m_scalarValues(values), m_type(type), m_field(SCALAR)
{
    CalculateRange();
}

void ResultRecord::CalculateRange()
{
    const bool vector = m_field != SCALAR;
    const std::size_t count = vector ? m_vectorValues.size() : m_scalarValues.size();
    // A vector counts by its length, so (3, 4, 0) enters the range as 5 and its sign is lost.
    auto value = [&](std::size_t j) { return vector ? m_vectorValues[j].norm() : m_scalarValues[j]; };
    if (count > 0) {
        m_minVal = m_maxVal = value(0);
        m_minIndex = m_maxIndex = 0;
        for (std::size_t j = 1; j < count; ++j) {
            const double v = value(j);
            // The strict comparison keeps the first index on ties: 2, 7, 7 gives maximum index 1.
            if (v < m_minVal) {
                m_minVal = v;
                m_minIndex = static_cast<int>(j);
            }
            if (v > m_maxVal) {
                m_maxVal = v;
                m_maxIndex = static_cast<int>(j);
            }
        }
    }
    // Runs for an empty record too, giving 0 there.
    m_userMax = m_maxVal;
}
