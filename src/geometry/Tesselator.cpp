#include "geometry/Tesselator.h"

#include "foundation/Loggin.h"

#include <GL/glu.h>

#include <array>

namespace {

// Made by the first Tesselator and kept for the run.
GLUtesselator* gGTess = nullptr;
// The Tesselator whose polygon the callbacks are filling.
Tesselator* gTess = nullptr;

void GLAPIENTRY tessBegin(GLenum, void*) {}

void GLAPIENTRY tessEnd() {}

void GLAPIENTRY tessVertex(void* data)
{
    const double* v = static_cast<const double*>(data);
    gTess->result.emplace_back(float(v[0]), float(v[1]), float(v[2]));
}

void GLAPIENTRY tessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out)
{
    double* v = new double[3]{coords[0], coords[1], coords[2]};
    gTess->combined.push_back(v);
    *out = v;
}

// Registering it makes GLU emit independent triangles only, no fans or strips.
void GLAPIENTRY tessEdgeFlag(GLboolean) {}

void GLAPIENTRY tessError(GLenum code)
{
    Loggin::instance()(LOG_ECHO, "tesselator error:  %i\n", int(code));
}

} // namespace

Tesselator::Tesselator()
{
    if (gGTess)
        return;
    gGTess = gluNewTess();
    gluTessCallback(gGTess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(gGTess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(tessEnd));
    gluTessCallback(gGTess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(gGTess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(tessCombine));
    gluTessCallback(gGTess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
    gluTessCallback(gGTess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(tessError));
}

void Tesselator::tesselate(std::vector<QMath::Vec3> polygon)
{
    gTess = this;
    result.clear();
    if (!gGTess || polygon.size() < 3)
        return;
    // GLU hands these records back through the vertex callback, so they outlive the polygon.
    std::vector<std::array<double, 3>> vertices(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i)
        vertices[i] = {polygon[i].x, polygon[i].y, polygon[i].z};
    gluTessBeginPolygon(gGTess, nullptr);
    gluTessBeginContour(gGTess);
    for (std::array<double, 3>& v : vertices)
        gluTessVertex(gGTess, v.data(), v.data());
    gluTessEndContour(gGTess);
    gluTessEndPolygon(gGTess);
    for (double* v : combined)
        delete[] v;
    combined.clear();
    gTess = nullptr;
}
