// Meshes built from parametric surfaces (ellipsoids, tubes, a torus), written as point-cloud files.
#include "tools/assetgen/models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using Surface = std::function<Vec3(float u, float v)>;

static Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
static Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
static Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static Vec3 normalised(Vec3 a) { return a * (1.0f / std::sqrt(dot(a, a))); }

// A squared distance below 1e-6 means closer than 0.001 units; at model scales of hundreds this
// only matches coincident points such as repeated pole vertices.
static bool samePoint(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return dot(d, d) < 1e-6f;
}

// Samples u and v over 0..1 inclusive on a grid, two triangles per cell; those that collapse at a
// pole are left out.
static void addTriangles(Cloud& cloud, int uSteps, int vSteps, const Surface& surface) {
    for (int i = 0; i < uSteps; ++i) {
        for (int j = 0; j < vSteps; ++j) {
            // Corners a, b, c, d run (u0,v0), (u1,v0), (u1,v1), (u0,v1), and the cell is split
            // along the diagonal a–c.
            float u0 = static_cast<float>(i) / uSteps, u1 = static_cast<float>(i + 1) / uSteps;
            float v0 = static_cast<float>(j) / vSteps, v1 = static_cast<float>(j + 1) / vSteps;
            Vec3 a = surface(u0, v0), b = surface(u1, v0), c = surface(u1, v1), d = surface(u0, v1);
            // On an ellipsoid, v = 0 puts a and b both at the south pole, so the first triangle is
            // dropped; v = 1 merges c and d, dropping the second; either way three points are
            // added per kept triangle.
            if (!samePoint(a, b) && !samePoint(b, c) && !samePoint(a, c)) cloud.insert(cloud.end(), {a, b, c});
            if (!samePoint(a, c) && !samePoint(c, d) && !samePoint(a, d)) cloud.insert(cloud.end(), {a, c, d});
        }
    }
}

static void addQuads(Cloud& cloud, int uSteps, int vSteps, const Surface& surface) {
    for (int i = 0; i < uSteps; ++i) {
        for (int j = 0; j < vSteps; ++j) {
            float u0 = static_cast<float>(i) / uSteps, u1 = static_cast<float>(i + 1) / uSteps;
            float v0 = static_cast<float>(j) / vSteps, v1 = static_cast<float>(j + 1) / vSteps;
            // Four corners per cell with no degeneracy check, so the cloud stays a multiple of
            // four; the torus and knot close on themselves without poles.
            cloud.insert(cloud.end(), {surface(u0, v0), surface(u1, v0), surface(u1, v1), surface(u0, v1)});
        }
    }
}

// Rotation by yaw about z after pitch about y after roll about x.
static Vec3 rotated(Vec3 p, float yaw, float pitch, float roll) {
    // Roll about x is applied first, then pitch about y, then yaw about z.
    float cr = std::cos(roll), sr = std::sin(roll);
    p = {p.x, p.y * cr - p.z * sr, p.y * sr + p.z * cr};
    float cp = std::cos(pitch), sp = std::sin(pitch);
    p = {p.x * cp + p.z * sp, p.y, -p.x * sp + p.z * cp};
    float cy = std::cos(yaw), sy = std::sin(yaw);
    return {p.x * cy - p.y * sy, p.x * sy + p.y * cy, p.z};
}

// An ellipsoid with semi-axes radii, tilted by pitch and roll about its own centre; slices sets
// the steps around, with half as many from pole to pole.
struct Part {
    Vec3 centre;
    Vec3 radii;
    float pitch, roll;
    int slices;
};

static void addEllipsoid(Cloud& cloud, const Part& part, float yaw) {
    addTriangles(cloud, part.slices, part.slices / 2, [&](float u, float v) {
        // theta runs around the longitude and phi from -pi/2 at v = 0 to pi/2 at v = 1; the tilted
        // part is moved to its centre and only then yawed about the model origin, so every part
        // turns together.
        float theta = u * 2.0f * static_cast<float>(M_PI);
        float phi = (v - 0.5f) * static_cast<float>(M_PI);
        Vec3 local{part.radii.x * std::cos(phi) * std::cos(theta), part.radii.y * std::cos(phi) * std::sin(theta),
                   part.radii.z * std::sin(phi)};
        return rotated(rotated(local, 0.0f, part.pitch, part.roll) + part.centre, yaw, 0.0f, 0.0f);
    });
}

// A tube along -y whose radius follows `profile` over 0..1; a radius of 0 at the end closes it.
static void addPod(Cloud& cloud, Vec3 start, float length, const std::function<float(float)>& profile) {
    // 20 steps around, 12 along; v is also the fraction of length travelled from start towards -y.
    addTriangles(cloud, 20, 12, [&](float u, float v) {
        float theta = u * 2.0f * static_cast<float>(M_PI);
        float r = profile(v);
        return start + Vec3{r * std::cos(theta), -v * length, r * std::sin(theta)};
    });
}

static void normaliseHeight(Cloud& cloud, float height) {
    // Needs a non-empty cloud; the bounding-box centre goes to the origin and one factor k scales
    // all axes, so proportions hold and the z extent becomes height.
    Vec3 low = cloud.front(), high = cloud.front();
    for (const Vec3& p : cloud) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    Vec3 centre = (low + high) * 0.5f;
    float k = height / (high.z - low.z);
    for (Vec3& p : cloud) p = (p - centre) * k;
}

Cloud duckModel() {
    // Built facing -x, then turned so the beak points left and towards the viewer.
    const float yaw = 0.6f;
    const Part parts[] = {
        {{0, 0, 0}, {700, 470, 420}, 0.1f, 0.0f, 36},       // body
        {{-360, 0, 330}, {230, 220, 320}, 0.45f, 0.0f, 20}, // neck
        {{-500, 0, 660}, {340, 310, 310}, 0.0f, 0.0f, 28},  // head
        {{-880, 0, 590}, {270, 170, 70}, 0.12f, 0.0f, 20},  // beak
        {{-730, 175, 760}, {70, 70, 80}, 0.0f, 0.0f, 12},   // eyes
        {{-730, -175, 760}, {70, 70, 80}, 0.0f, 0.0f, 12},
        {{100, 480, 120}, {500, 90, 230}, -0.3f, 0.45f, 24}, // wings, tips raised backwards
        {{100, -480, 120}, {500, 90, 230}, -0.3f, -0.45f, 24},
        {{700, 0, 260}, {300, 180, 90}, -0.7f, 0.0f, 20}, // tail
    };
    Cloud cloud;
    for (const Part& part : parts) addEllipsoid(cloud, part, yaw);
    // The jet pack hangs under the belly, left of centre, its flared nozzle facing the viewer: the
    // smoke fountain streams out there.
    addEllipsoid(cloud, {{-330, 150, -500}, {140, 420, 140}, 0.0f, 0.0f, 20}, 0.0f);
    // The radius grows from 85 to 148 at v = 0.9, then (1 - v) * 1480 meets it at 148 and reaches
    // 0 at v = 1; the last samples, v = 11/12 and 1, give about 123 and 0, closing the nozzle end.
    addPod(cloud, {-330, -200, -500}, 260, [](float v) { return v < 0.9f ? 85.0f + 70.0f * v : (1.0f - v) * 1480.0f; });
    // The duck ends up 2000 units tall, centred on the origin.
    normaliseHeight(cloud, 2000.0f);
    return cloud;
}

Cloud torusModel() {
    const float major = 300.0f;
    const float minor = 90.0f;
    Cloud cloud;
    // 48 by 16 quads, 3072 points: u goes round the ring of radius 300, v round the tube of radius
    // 90.
    addQuads(cloud, 48, 16, [&](float u, float v) {
        float a = u * 2.0f * static_cast<float>(M_PI);
        float b = v * 2.0f * static_cast<float>(M_PI);
        float ring = major + minor * std::cos(b);
        return Vec3{ring * std::cos(a), ring * std::sin(a), minor * std::sin(b)};
    });
    return cloud;
}

static Vec3 trefoil(float t) {
    // The trefoil centre line, scaled by 350.
    return Vec3{std::sin(t) + 2.0f * std::sin(2.0f * t), std::cos(t) - 2.0f * std::cos(2.0f * t), -std::sin(3.0f * t)} *
           350.0f;
}

Cloud knotModel() {
    Cloud cloud;
    addQuads(cloud, 120, 10, [](float u, float v) {
        float t = u * 2.0f * static_cast<float>(M_PI);
        Vec3 centre = trefoil(t);
        // The tangent is a central difference 0.001 either side; side is perpendicular to it and
        // to z, and up completes a frame the tube circle of radius 130 is swept in, over 120 by 10
        // quads.
        Vec3 tangent = normalised(trefoil(t + 0.001f) - trefoil(t - 0.001f));
        Vec3 side = normalised(cross(tangent, Vec3{0, 0, 1}));
        Vec3 up = cross(side, tangent);
        float b = v * 2.0f * static_cast<float>(M_PI);
        return centre + side * (130.0f * std::cos(b)) + up * (130.0f * std::sin(b));
    });
    return cloud;
}

bool writeCloud(const std::string& path, const Cloud& cloud) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    // Coordinates are printed with two decimals, so they are rounded to 0.01.
    std::fprintf(file, "NbPoints %zu\r\n\r\n", cloud.size());
    for (const Vec3& p : cloud)
        std::fprintf(file, "%.2f %.2f %.2f\r\n", static_cast<double>(p.x), static_cast<double>(p.y),
                     static_cast<double>(p.z));
    bool ok = std::fflush(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "%s: write failed\n", path.c_str());
    return ok;
}

// Flat-shaded polygons into a depth buffer; screen x = model x, screen up = model z, depth along +y.
Image previewCloud(const Cloud& cloud, int pointsPerFace, int size) {
    float extent = 1.0f;
    // extent is the largest absolute coordinate, at least 1; k maps it to 0.45 of the size, e.g.
    // size 256 and extent 1000 give k = 0.1152, so the model fits the middle 90 percent.
    for (const Vec3& p : cloud) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    float k = 0.45f * static_cast<float>(size) / extent;
    // Screen y is flipped so +z is up, and model y becomes depth, so points further towards -y are
    // nearer and win the smaller-is-closer test.
    auto project = [&](Vec3 p) { return Vec3{size * 0.5f + p.x * k, size * 0.5f - p.z * k, p.y}; };
    Image image = blankImage(size, size);
    std::vector<float> depth(static_cast<size_t>(size) * static_cast<size_t>(size), 1e30f);
    const Vec3 light = normalised(Vec3{-0.4f, -1.0f, 0.6f});
    // Faces are read in groups of pointsPerFace, 3 for the duck and 4 for quads; a trailing
    // partial group is ignored.
    for (size_t f = 0; f + pointsPerFace <= cloud.size(); f += static_cast<size_t>(pointsPerFace)) {
        Vec3 normal = cross(cloud[f + 1] - cloud[f], cloud[f + 2] - cloud[f]);
        if (dot(normal, normal) < 1e-12f) continue;
        // Ambient 0.15 plus 0.85 times the cosine to the light; fabs lights both sides, whatever
        // the winding.
        float level = 0.15f + 0.85f * std::fabs(dot(normalised(normal), light));
        // Fan triangulation from the first point: a quad gives (0,1,2) and (0,2,3).
        for (int t = 1; t + 1 < pointsPerFace; ++t) {
            Vec3 a = project(cloud[f]), b = project(cloud[f + t]), c = project(cloud[f + t + 1]);
            float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::fabs(area) < 1e-6f) continue;
            // The triangle's bounding box, clipped to the image; the casts truncate.
            int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x})));
            int x1 = std::min(size - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
            int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y})));
            int y1 = std::min(size - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // Barycentric weights are signed sub-areas over the full area; the sign
                    // cancels, so inside points have all weights non-negative for either winding.
                    float wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                    float wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                    float wc = 1.0f - wa - wb;
                    if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                    float z = wa * a.z + wb * b.z + wc * c.z;
                    size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
                    if (z < depth[i]) {
                        depth[i] = z;
                        setPixel(image, x, y, Colour{level, level * 0.9f, level * 0.6f});
                    }
                }
            }
        }
    }
    return image;
}
