// One mesh entity to draw this frame; the first two fields only order the calls.
#pragma once

struct QV3DDrawCall {
    // The entity's material id, or a composed order key in depth-peel calls.
    unsigned m_materialKey = 0;
    unsigned m_resourceId = 0;
    // Back-to-front key of transparent calls.
    float m_distance = 0.0f;
    // 0 opaque, 1 transparent, 2 depth-peel layer, 3 peel layer blended without depth writes.
    int m_renderQueue = 0;
    // Position in the entity vector the calls were made from.
    unsigned m_entityIndex = 0;
};
