#include "props/DentPass.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {
namespace {

inline void dentVertex(glm::vec3& vertex, glm::vec3 centre, float radius, float radiusSquared,
                       glm::vec3 push) {
    glm::vec3 offset = vertex - centre;
    float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared < radiusSquared)
        vertex += push * (1.0f - std::sqrt(distanceSquared) / radius);
}

} // namespace

// A dent touches few of a mesh's vertices, so the walk is the cost: four vertices at a time are
// tested for being inside at once, and only those inside are moved one by one. That keeps a dent
// of a large mesh near the speed of reading its vertices once.
void dent(std::vector<glm::vec3>& vertices, glm::vec3 centre, float radius, glm::vec3 push) {
    const float radiusSquared = radius * radius;
    size_t next = 0;
#if defined(__SSE2__)
    const float* coordinates = &vertices.data()->x;
    const __m128 cx = _mm_set1_ps(centre.x), cy = _mm_set1_ps(centre.y), cz = _mm_set1_ps(centre.z);
    const __m128 limit = _mm_set1_ps(radiusSquared);
    for (; next + 4 <= vertices.size(); next += 4) {
        const float* at = coordinates + 3 * next;
        __m128 dx = _mm_sub_ps(_mm_setr_ps(at[0], at[3], at[6], at[9]), cx);
        __m128 dy = _mm_sub_ps(_mm_setr_ps(at[1], at[4], at[7], at[10]), cy);
        __m128 dz = _mm_sub_ps(_mm_setr_ps(at[2], at[5], at[8], at[11]), cz);
        __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        if (int inside = _mm_movemask_ps(_mm_cmplt_ps(squared, limit)))
            for (int lane = 0; lane < 4; ++lane)
                if (inside & (1 << lane))
                    dentVertex(vertices[next + static_cast<size_t>(lane)], centre, radius, radiusSquared,
                               push);
    }
#endif
    for (; next < vertices.size(); ++next)
        dentVertex(vertices[next], centre, radius, radiusSquared, push);
}

} // namespace game
