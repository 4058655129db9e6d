// Recording GL 1.1 / GLU double: logs calls, tracks state, compiles and replays display lists.
#include "gldouble/gl_double.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Sixteen doubles in GL's column-major order: the element at row r, column c sits at m[c * 4 + r],
// so the translation column is m[12..14].
struct Matrix {
    double m[16];
};

// Zero-initialises the matrix, then sets the four diagonal slots 0, 5, 10 and 15 to 1.
Matrix identity() {
    Matrix r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

// Returns a times b in column-major indexing: each result element at column c and row r sums a(r,
// k) * b(k, c). Callers pass the current matrix as a, so a new transform applies to vertices
// before the earlier ones, as GL's post-multiplication does.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// The offsets go in the fourth column, so translation(2, 3, 4) maps the point (1, 1, 1) to (3, 4,
// 5).
Matrix translation(double x, double y, double z) {
    Matrix r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix scaling(double x, double y, double z) {
    Matrix r = identity();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// Axis-angle rotation with the axis normalised first. A zero-length axis returns the identity
// instead of dividing by zero. Example: 90 degrees about z gives c = 0 and s = 1, so m[1] = 1 and
// m[4] = -1, which turns the x axis into the y axis.
Matrix rotation(double degrees, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    Matrix r = identity();
    if (len == 0) return r;
    x /= len;
    y /= len;
    z /= len;
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    r.m[0] = x * x * t + c;
    r.m[4] = x * y * t - z * s;
    r.m[8] = x * z * t + y * s;
    r.m[1] = y * x * t + z * s;
    r.m[5] = y * y * t + c;
    r.m[9] = y * z * t - x * s;
    r.m[2] = z * x * t - y * s;
    r.m[6] = z * y * t + x * s;
    r.m[10] = z * z * t + c;
    return r;
}

// Shared by record, apply and the gldouble functions; reset puts all of it back to its starting
// values.
std::vector<GlCall> callLog;
GlState current;
std::vector<Matrix> modelviewStack, projectionStack;
std::map<GLuint, std::vector<GlCall>> lists;
// Zero means no list is being compiled; glGenLists never hands out 0 because nextList starts at 1.
GLuint compilingList = 0;
GLuint nextTexture = 1, nextList = 1;
// Only its address is used: gluNewQuadric returns that same address as every quadric handle.
int quadricStorage;

// Any matrix mode other than GL_PROJECTION, GL_TEXTURE included, works on the modelview stack.
std::vector<Matrix>& activeStack() { return current.matrixMode == GL_PROJECTION ? projectionStack : modelviewStack; }

// Copies both stack tops and depths into current, so that state() and glGetFloatv see them. This
// needs both stacks to be non-empty: reset gives each one entry, and glPopMatrix never removes the
// last one.
void syncMatrices() {
    current.modelviewDepth = static_cast<int>(modelviewStack.size());
    current.projectionDepth = static_cast<int>(projectionStack.size());
    std::memcpy(current.modelview, modelviewStack.back().m, sizeof current.modelview);
    std::memcpy(current.projection, projectionStack.back().m, sizeof current.projection);
}

void multiplyActive(const Matrix& m) {
    activeStack().back() = multiply(activeStack().back(), m);
    syncMatrices();
}

void apply(const GlCall& c);

// While a list is being compiled, calls are stored in that list only: they are neither logged nor
// applied. glEndList is the exception, so it reaches the log.
void record(const char* name, std::vector<double> args) {
    GlCall call{name, std::move(args)};
    if (compilingList && call.name != "glEndList") {
        lists[compilingList].push_back(call);
        return;
    }
    callLog.push_back(call);
    apply(call);
}

// Updates current from one call, chosen by its name; names it does not know change nothing.
// glCallList replays a stored list through this same function, so the replayed calls change state
// without appearing in the log.
void apply(const GlCall& c) {
    const std::string& n = c.name;
    const std::vector<double>& a = c.args;
    // Prefix tests: for example, glVertex3f and glTexCoord2d both return here.
    if (n.compare(0, 8, "glVertex") == 0 || n.compare(0, 10, "glTexCoord") == 0)
        return; // no state: the bulk of all calls
    // Arguments are stored as doubles; this turns argument i back into an enum.
    auto e = [&](int i) { return static_cast<GLenum>(a[i]); };
    if (n == "glEnable")
        current.enabled.insert(e(0));
    else if (n == "glDisable")
        current.enabled.erase(e(0));
    else if (n == "glBlendFunc") {
        current.blendSrc = e(0);
        current.blendDst = e(1);
    } else if (n == "glDepthFunc")
        current.depthFunc = e(0);
    else if (n == "glBindTexture")
        current.boundTexture = static_cast<GLuint>(a[1]);
    else if (n == "glTexEnvf" || n == "glTexEnvi")
        current.texEnvMode = static_cast<GLenum>(a[2]);
    else if (n == "glColor3f" || n == "glColor3d" || n == "glColor3ub") {
        // Byte colours are scaled to 0..1, so 255 becomes 1.0 and 128 becomes about 0.502. Alpha
        // is set to 1 for every three-component form.
        double scale = n == "glColor3ub" ? 255.0 : 1.0;
        for (int i = 0; i < 3; ++i) current.color[i] = static_cast<float>(a[i] / scale);
        current.color[3] = 1;
    } else if (n == "glColor4f" || n == "glColor4d") {
        for (int i = 0; i < 4; ++i) current.color[i] = static_cast<float>(a[i]);
    } else if (n == "glClearColor") {
        for (int i = 0; i < 4; ++i) current.clearColor[i] = static_cast<float>(a[i]);
    } else if (n == "glClear")
        ++current.clears;
    else if (n == "glMatrixMode")
        current.matrixMode = e(0);
    else if (n == "glLoadIdentity") {
        // Only the top of the active stack is replaced; the depth stays the same.
        activeStack().back() = identity();
        syncMatrices();
    } else if (n == "glPushMatrix") {
        // Pushing duplicates the top, so depth goes from 1 to 2 with both entries equal.
        activeStack().push_back(activeStack().back());
        syncMatrices();
    } else if (n == "glPopMatrix") {
        // Popping a stack with a single entry leaves it unchanged, but still syncs.
        if (activeStack().size() > 1) activeStack().pop_back();
        syncMatrices();
    } else if (n == "glTranslatef" || n == "glTranslated")
        multiplyActive(translation(a[0], a[1], a[2]));
    else if (n == "glScalef" || n == "glScaled")
        multiplyActive(scaling(a[0], a[1], a[2]));
    else if (n == "glRotatef" || n == "glRotated")
        multiplyActive(rotation(a[0], a[1], a[2], a[3]));
    else if (n == "glPixelStorei" && e(0) == GL_UNPACK_ALIGNMENT)
        current.unpackAlignment = static_cast<GLint>(a[1]);
    else if (n == "glViewport")
        for (int i = 0; i < 4; ++i) current.viewport[i] = static_cast<int>(a[i]);
    else if (n == "glBegin")
        current.inBeginEnd = true;
    else if (n == "glEnd")
        current.inBeginEnd = false;
    else if (n == "gluPerspective") {
        // a[0] * pi / 360 is half of fovy in radians, and f is its cotangent. Example: fovy 90 and
        // aspect 4/3 give f = 1 and m[0] = 0.75; zNear 1 and zFar 100 give m[10] = 101 / -99 ≈
        // -1.02 and m[14] = 200 / -99 ≈ -2.02. m[11] = -1 copies -z into w.
        double f = 1 / std::tan(a[0] * M_PI / 360), zn = a[2], zf = a[3];
        Matrix p{};
        p.m[0] = f / a[1];
        p.m[5] = f;
        p.m[10] = (zf + zn) / (zn - zf);
        p.m[11] = -1;
        p.m[14] = 2 * zf * zn / (zn - zf);
        multiplyActive(p);
    } else if (n == "gluLookAt") {
        // f is the unit vector from eye to centre, s is f × up normalised, and u is s × f. The
        // rotation rows are s, u and -f, applied after a translation by -eye. Example: eye (0, 0,
        // 5), centre at the origin and up along y give f = (0, 0, -1), s = (1, 0, 0) and u = (0,
        // 1, 0), so only the -5 z shift remains.
        double f[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
        double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
        for (double& v : f) v /= fl;
        double up[3] = {a[6], a[7], a[8]};
        double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
        double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        for (double& v : s) v /= sl;
        double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
        Matrix m = identity();
        m.m[0] = s[0];
        m.m[4] = s[1];
        m.m[8] = s[2];
        m.m[1] = u[0];
        m.m[5] = u[1];
        m.m[9] = u[2];
        m.m[2] = -f[0];
        m.m[6] = -f[1];
        m.m[10] = -f[2];
        multiplyActive(multiply(m, translation(-a[0], -a[1], -a[2])));
    } else if (n == "glCallList") {
        // An unknown list name does nothing. Lists that call other lists are replayed by
        // recursion.
        auto it = lists.find(static_cast<GLuint>(a[0]));
        if (it != lists.end())
            for (const GlCall& inner : it->second) apply(inner);
    }
}

// The constructor runs reset at static initialisation, so both stacks already hold an identity
// before this file's GL functions are used.
struct Init {
    Init() { gldouble::reset(); }
} init;

} // namespace

namespace gldouble {
// syncMatrices comes after both stacks are assigned, because it reads each one's back().
void reset() {
    callLog.clear();
    current = GlState{};
    modelviewStack.assign(1, identity());
    projectionStack.assign(1, identity());
    syncMatrices();
    lists.clear();
    compilingList = 0;
    nextTexture = 1;
    nextList = 1;
}
const std::vector<GlCall>& calls() { return callLog; }
void clearCalls() { callLog.clear(); }
const GlState& state() { return current; }
bool isEnabled(GLenum cap) { return current.enabled.count(cap) != 0; }
// Returns copies, in log order, of every logged call with that name.
std::vector<GlCall> callsNamed(const std::string& name) {
    std::vector<GlCall> out;
    for (const GlCall& c : callLog)
        if (c.name == name) out.push_back(c);
    return out;
}
size_t countOf(const std::string& name) {
    size_t n = 0;
    for (const GlCall& c : callLog) n += c.name == name;
    return n;
}
// Uses operator[], so asking for an unknown list creates it empty; glCallList will then find it
// and replay nothing.
const std::vector<GlCall>& listCalls(GLuint list) { return lists[list]; }
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const GlCall& c : callLog) out.push_back(c.name);
    return out;
}
} // namespace gldouble

using D = double;
extern "C" {
// Each wrapper logs its arguments as doubles. D() is needed for integer and enum arguments because
// braced initialisation refuses narrowing conversions; float arguments widen without it.
void glEnable(GLenum cap) { record("glEnable", {D(cap)}); }
void glDisable(GLenum cap) { record("glDisable", {D(cap)}); }
// Reads the tracked set directly and is not logged.
GLboolean glIsEnabled(GLenum cap) { return gldouble::isEnabled(cap) ? GL_TRUE : GL_FALSE; }
void glBlendFunc(GLenum s, GLenum d) { record("glBlendFunc", {D(s), D(d)}); }
void glDepthFunc(GLenum f) { record("glDepthFunc", {D(f)}); }
void glAlphaFunc(GLenum f, GLclampf r) { record("glAlphaFunc", {D(f), r}); }
void glShadeModel(GLenum m) { record("glShadeModel", {D(m)}); }
void glHint(GLenum t, GLenum m) { record("glHint", {D(t), D(m)}); }
void glClear(GLbitfield m) { record("glClear", {D(m)}); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { record("glClearColor", {r, g, b, a}); }
void glClearDepth(GLclampd d) { record("glClearDepth", {d}); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport", {D(x), D(y), D(w), D(h)}); }
void glMatrixMode(GLenum m) { record("glMatrixMode", {D(m)}); }
void glLoadIdentity() { record("glLoadIdentity", {}); }
void glPushMatrix() { record("glPushMatrix", {}); }
void glPopMatrix() { record("glPopMatrix", {}); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", {x, y, z}); }
void glTranslated(GLdouble x, GLdouble y, GLdouble z) { record("glTranslated", {x, y, z}); }
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { record("glRotatef", {a, x, y, z}); }
void glRotated(GLdouble a, GLdouble x, GLdouble y, GLdouble z) { record("glRotated", {a, x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef", {x, y, z}); }
void glScaled(GLdouble x, GLdouble y, GLdouble z) { record("glScaled", {x, y, z}); }
void glBegin(GLenum m) { record("glBegin", {D(m)}); }
void glEnd() { record("glEnd", {}); }
void glVertex2f(GLfloat x, GLfloat y) { record("glVertex2f", {x, y}); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f", {x, y, z}); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { record("glVertex3d", {x, y, z}); }
void glTexCoord2f(GLfloat s, GLfloat t) { record("glTexCoord2f", {s, t}); }
void glTexCoord2d(GLdouble s, GLdouble t) { record("glTexCoord2d", {s, t}); }
void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) { record("glTexCoord3f", {s, t, r}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { record("glNormal3f", {x, y, z}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", {r, g, b}); }
void glColor3d(GLdouble r, GLdouble g, GLdouble b) { record("glColor3d", {r, g, b}); }
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) { record("glColor3ub", {D(r), D(g), D(b)}); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", {r, g, b, a}); }
void glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) { record("glColor4d", {r, g, b, a}); }
void glTexEnvf(GLenum t, GLenum p, GLfloat v) { record("glTexEnvf", {D(t), D(p), v}); }
void glTexEnvi(GLenum t, GLenum p, GLint v) { record("glTexEnvi", {D(t), D(p), D(v)}); }
// Hands out n consecutive names from nextTexture and logs the count and the first name: with
// nextTexture at 1, glGenTextures(2, ...) yields 1 and 2, and the next call starts at 3.
void glGenTextures(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = nextTexture++;
    record("glGenTextures", {D(n), D(names[0])});
}
// Logs the count and the first name only, or 0 when n is 0. Deleted names are not reused.
void glDeleteTextures(GLsizei n, const GLuint* names) { record("glDeleteTextures", {D(n), n ? D(names[0]) : 0}); }
void glBindTexture(GLenum t, GLuint name) { record("glBindTexture", {D(t), D(name)}); }
void glTexParameteri(GLenum t, GLenum p, GLint v) { record("glTexParameteri", {D(t), D(p), D(v)}); }
void glTexParameterf(GLenum t, GLenum p, GLfloat v) { record("glTexParameterf", {D(t), D(p), v}); }
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                  GLenum type, const GLvoid* pixels) {
    // The first pixel's bytes are logged so tests can see what was uploaded without keeping buffers.
    const unsigned char* p = static_cast<const unsigned char*>(pixels);
    // -1 stands in for each of the three bytes when pixels is null.
    record("glTexImage2D", {D(target), D(level), D(internal), D(w), D(h), D(border), D(format), D(type),
                            p ? D(p[0]) : -1, p ? D(p[1]) : -1, p ? D(p[2]) : -1});
}
void glPixelStorei(GLenum p, GLint v) { record("glPixelStorei", {D(p), D(v)}); }
// Reserves range consecutive names: starting from 1, glGenLists(3) returns 1 and the next call
// begins at 4.
GLuint glGenLists(GLsizei range) {
    GLuint first = nextList;
    nextList += range;
    record("glGenLists", {D(range), D(first)});
    return first;
}
// Recorded before compilingList is set, so glNewList itself is logged; then any earlier contents
// of that list are dropped.
void glNewList(GLuint list, GLenum mode) {
    record("glNewList", {D(list), D(mode)});
    compilingList = list;
    lists[list].clear();
}
// compilingList is cleared first, so the record call below logs glEndList instead of storing it.
void glEndList() {
    compilingList = 0;
    record("glEndList", {});
}
void glCallList(GLuint list) { record("glCallList", {D(list)}); }
// Only logged: the stored calls stay and still replay.
void glDeleteLists(GLuint list, GLsizei range) { record("glDeleteLists", {D(list), D(range)}); }
// Never reports an error.
GLenum glGetError() { return GL_NO_ERROR; }
const GLubyte* glGetString(GLenum) { return reinterpret_cast<const GLubyte*>("recording double"); }
// Only three queries are answered; any other parameter writes 0 to v[0] alone.
void glGetIntegerv(GLenum p, GLint* v) {
    if (p == GL_VIEWPORT)
        for (int i = 0; i < 4; ++i) v[i] = current.viewport[i];
    else if (p == GL_MODELVIEW_STACK_DEPTH)
        v[0] = current.modelviewDepth;
    else if (p == GL_UNPACK_ALIGNMENT)
        v[0] = current.unpackAlignment;
    else
        v[0] = 0;
}
// The modelview matrix is narrowed to float. Any other parameter, the projection matrix included,
// writes 0 to v[0] alone.
void glGetFloatv(GLenum p, GLfloat* v) {
    if (p == GL_CURRENT_COLOR)
        for (int i = 0; i < 4; ++i) v[i] = current.color[i];
    else if (p == GL_COLOR_CLEAR_VALUE)
        for (int i = 0; i < 4; ++i) v[i] = current.clearColor[i];
    else if (p == GL_MODELVIEW_MATRIX)
        for (int i = 0; i < 16; ++i) v[i] = static_cast<float>(current.modelview[i]);
    else
        v[0] = 0;
}
// Logged only: the destination buffer is left untouched.
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid*) {
    record("glReadPixels", {D(x), D(y), D(w), D(h), D(format), D(type)});
}
void glReadBuffer(GLenum m) { record("glReadBuffer", {D(m)}); }
void glFinish() { record("glFinish", {}); }
void glFlush() { record("glFlush", {}); }

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    record("gluPerspective", {fovy, aspect, zNear, zFar});
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
               GLdouble uz) {
    record("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
}
// Every call returns the same address.
GLUquadric* gluNewQuadric() {
    record("gluNewQuadric", {});
    return reinterpret_cast<GLUquadric*>(&quadricStorage);
}
void gluDeleteQuadric(GLUquadric*) { record("gluDeleteQuadric", {}); }
void gluQuadricNormals(GLUquadric*, GLenum n) { record("gluQuadricNormals", {D(n)}); }
void gluQuadricTexture(GLUquadric*, GLboolean t) { record("gluQuadricTexture", {D(t)}); }
// Logs the radius and subdivisions only; no vertices are generated.
void gluSphere(GLUquadric*, GLdouble r, GLint slices, GLint stacks) { record("gluSphere", {r, D(slices), D(stacks)}); }
}
