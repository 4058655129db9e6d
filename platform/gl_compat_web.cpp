// The GLU calls the browser's fixed-function GL emulation lacks: the look-at camera and textured spheres
// from quadrics, drawn with the same vertices, normals and texture coordinates as the desktop's GLU.
#include <cmath>
#include <new>
#include <vector>

#include "platform/gl.h"

class GLUquadric {
public:
    GLenum normals = GLU_SMOOTH;
    bool textured = false;
};

extern "C" {

GLUquadric* gluNewQuadric(void) { return new (std::nothrow) GLUquadric; }
void gluQuadricNormals(GLUquadric* quadric, GLenum normals) { quadric->normals = normals; }
void gluQuadricTexture(GLUquadric* quadric, GLboolean textured) { quadric->textured = textured == GL_TRUE; }

// Stacks from the pole at z = +radius to the one at z = -radius, slices around z; the texture wraps once around,
// s falling from 1 at +y, t from 1 at z = +radius. Each stack is GLU's quad strip, drawn as the triangle strip
// of the same vertices (the emulation has no quad strips).
void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    if (slices < 2 || stacks < 1 || radius < 0) return;
    std::vector<float> sliceSin(slices + 1), sliceCos(slices + 1);
    for (int i = 0; i < slices; ++i) {
        float angle = 2 * static_cast<float>(M_PI) * i / slices;
        sliceSin[i] = std::sin(angle);
        sliceCos[i] = std::cos(angle);
    }
    sliceSin[slices] = sliceSin[0];
    sliceCos[slices] = sliceCos[0];
    std::vector<float> ringRadius(stacks + 1), ringZ(stacks + 1), normalSin(stacks + 1), normalCos(stacks + 1);
    for (int j = 0; j <= stacks; ++j) {
        float angle = static_cast<float>(M_PI) * j / stacks;
        normalSin[j] = std::sin(angle);
        normalCos[j] = std::cos(angle);
        ringRadius[j] = static_cast<float>(radius) * normalSin[j];
        ringZ[j] = static_cast<float>(radius) * normalCos[j];
    }
    // The poles sit exactly on the axis.
    ringRadius[0] = ringRadius[stacks] = 0;
    const bool smooth = quadric->normals == GLU_SMOOTH;
    for (int j = 0; j < stacks; ++j) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i <= slices; ++i) {
            for (int ring : {j + 1, j}) {
                if (smooth) glNormal3f(sliceSin[i] * normalSin[ring], sliceCos[i] * normalSin[ring], normalCos[ring]);
                if (quadric->textured)
                    glTexCoord2f(1 - static_cast<float>(i) / slices, 1 - static_cast<float>(ring) / stacks);
                glVertex3f(ringRadius[ring] * sliceSin[i], ringRadius[ring] * sliceCos[i], ringZ[ring]);
            }
        }
        glEnd();
    }
}

// The camera at eye looking at center with up projected upright: a rotation, then the eye moved to the origin.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    float forward[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                        static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    auto normalise = [](float* v) {
        float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length == 0) return;
        for (int k = 0; k < 3; ++k) v[k] /= length;
    };
    auto cross = [](const float* a, const float* b, float* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    normalise(forward);
    float side[3];
    cross(forward, up, side);
    normalise(side);
    cross(side, forward, up);
    const GLfloat matrix[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                                side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    glMultMatrixf(matrix);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}
}
