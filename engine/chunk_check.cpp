// A walk over a 3DS file's chunk structure before lib3ds reads it. lib3ds trusts
// what it reads: it indexes points with face indices, faces with material-group
// indices, and links keyframe nodes by parent ids, all unchecked. Everything it
// would index or link is checked here; a file that fails is not handed to it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/engine_local.h"

namespace {
enum : uint16_t {
    M3DMAGIC = 0x4D4D, MLIBMAGIC = 0x3DAA, CMAGIC = 0xC23D, MDATA = 0x3D3D,
    NAMED_OBJECT = 0x4000, N_TRI_OBJECT = 0x4100, POINT_ARRAY = 0x4110, POINT_FLAG_ARRAY = 0x4111,
    FACE_ARRAY = 0x4120, MSH_MAT_GROUP = 0x4130, TEX_VERTS = 0x4140, SMOOTH_GROUP = 0x4150, MESH_MATRIX = 0x4160,
    N_DIRECT_LIGHT = 0x4600, DL_SPOTLIGHT = 0x4610, N_CAMERA = 0x4700, MAT_ENTRY = 0xAFFF, KFDATA = 0xB000,
    NODE_HDR = 0xB010, NODE_ID = 0xB030, NO_PARENT = 0xFFFF,
};
enum { kMaxDepth = 24 };

struct Reader {
    const unsigned char* data;
    size_t size;

    bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    uint16_t u16(size_t at) const { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }
    uint32_t u32(size_t at) const { return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (uint32_t(data[at + 3]) << 24); }
    // The end of a zero-terminated name of at most 64 bytes starting at at, or 0.
    size_t stringEnd(size_t at, size_t limit) const {
        for (size_t i = at; i < limit && i < at + 64; ++i) {
            if (data[i] == 0) return i + 1;
        }
        return 0;
    }
};

// lib3ds makes a node with every field zero: a node whose chunks name no id or
// no parent has id 0 and parent 0, and so is its own parent.
struct Node {
    int id = 0;
    int parent = 0;
};

class Checker {
public:
    Checker(const unsigned char* data, size_t size) : r{data, size} {}

    bool run() {
        if (!r.has(0, 6)) return fail("too short for a 3DS chunk");
        uint16_t id = r.u16(0);
        if (id != M3DMAGIC && id != MLIBMAGIC && id != CMAGIC) return fail("not a 3DS file");
        uint32_t length = r.u32(2);
        if (length < 6 || length > r.size) return fail("the file chunk runs past the end of the data");
        return children(6, length, id, 1) && nodesAreSane();
    }

    const char* why = nullptr;

private:
    bool fail(const char* text) {
        if (!why) why = text;
        return false;
    }

    bool isContainer(uint16_t id) const {
        switch (id) {
        case M3DMAGIC: case MLIBMAGIC: case CMAGIC: case MDATA: case N_TRI_OBJECT: case MAT_ENTRY: case KFDATA:
            return true;
        // Material colours and percentages.
        case 0xA010: case 0xA020: case 0xA030: case 0xA040: case 0xA041: case 0xA050: case 0xA052: case 0xA053:
        case 0xA084:
        // Material maps and their masks.
        case 0xA200: case 0xA204: case 0xA210: case 0xA220: case 0xA230: case 0xA33A: case 0xA33C: case 0xA33D:
        case 0xA33E: case 0xA340: case 0xA342: case 0xA344: case 0xA346: case 0xA348: case 0xA34A: case 0xA34C:
            return true;
        default:
            return id >= 0xB001 && id <= 0xB007;  // keyframe nodes
        }
    }

    // Walks the chunks in [at, end) of a chunk of kind parent.
    bool children(size_t at, size_t end, uint16_t parent, int depth) {
        if (depth > kMaxDepth) return fail("chunks nested too deeply");
        while (at < end) {
            if (end - at < 6) return fail("a chunk header is cut off");
            uint16_t id = r.u16(at);
            uint32_t length = r.u32(at + 2);
            if (length < 6 || length > end - at) return fail("a chunk runs past its parent");
            if (!chunk(id, at + 6, at + length, parent, depth)) return false;
            at += length;
        }
        return true;
    }

    bool chunk(uint16_t id, size_t at, size_t end, uint16_t parent, int depth) {
        switch (id) {
        case NAMED_OBJECT: {
            size_t after = r.stringEnd(at, end);
            if (!after) return fail("an object name is not terminated");
            return children(after, end, id, depth + 1);
        }
        case N_TRI_OBJECT:
            points = 0;
            faces = 0;
            return children(at, end, id, depth + 1);
        case POINT_ARRAY:
            if (parent != N_TRI_OBJECT) return true;
            return countedArray(at, end, 12, &points);
        case POINT_FLAG_ARRAY:
            return parent != N_TRI_OBJECT || countedArray(at, end, 2, nullptr);
        case TEX_VERTS:
            return parent != N_TRI_OBJECT || countedArray(at, end, 8, nullptr);
        case MESH_MATRIX:
            return parent != N_TRI_OBJECT || end - at >= 48 || fail("a mesh matrix is cut off");
        case FACE_ARRAY:
            return parent != N_TRI_OBJECT || faceArray(at, end, depth);
        // A light, a spotlight and a camera hold fixed values and then chunks that
        // lib3ds reads until their end: a chunk there shorter than its header
        // would have it read the same place for ever.
        case N_DIRECT_LIGHT:
            return (end - at >= 12 || fail("a light is cut off")) && children(at + 12, end, id, depth + 1);
        case DL_SPOTLIGHT:
            if (parent != N_DIRECT_LIGHT) return true;
            return (end - at >= 20 || fail("a spotlight is cut off")) && children(at + 20, end, id, depth + 1);
        case N_CAMERA:
            return (end - at >= 32 || fail("a camera is cut off")) && children(at + 32, end, id, depth + 1);
        // The scene's settings that lib3ds reads the same way: fixed values (if
        // any), then chunks to their end.
        case 0x2100:  // ambient light
        case 0x1200:  // solid background
        case 0x3000:  // default view
            return parent != MDATA || children(at, end, id, depth + 1);
        case 0x1300:  // gradient background: the midpoint
            return parent != MDATA || ((end - at >= 4 || fail("a background is cut off")) && children(at + 4, end, id, depth + 1));
        case 0x2200:  // fog: near and far planes and densities
        case 0x2300:  // distance cue: the same
        case 0x2302:  // layer fog: bottom, top, density, flags
            return parent != MDATA || ((end - at >= 16 || fail("an atmosphere is cut off")) && children(at + 16, end, id, depth + 1));
        // Chunks whose payload lib3ds reads as names of at most 63 characters: a
        // longer one makes it stop in the middle of the file.
        case 0xA000:  // material name
        case 0xA300:  // map file name
        case 0xB011:  // instance name
        case 0x1100:  // background bitmap
        case 0x4656:  // spotlight projector
            return r.stringEnd(at, end) != 0 || fail("a name is too long or not terminated");
        case 0xB00A:  // keyframer header: revision, then the file name
            return (end - at >= 2 && r.stringEnd(at + 2, end) != 0) || fail("a keyframer header is cut off");
        case NODE_ID:
            if (parent < 0xB001 || parent > 0xB007) return true;
            if (end - at < 2) return fail("a node id is cut off");
            node.id = r.u16(at);
            return true;
        case NODE_HDR: {
            if (parent < 0xB001 || parent > 0xB007) return true;
            size_t after = r.stringEnd(at, end);
            if (!after || end - after < 6) return fail("a node header is cut off");
            node.parent = r.u16(after + 4);
            return true;
        }
        default:
            break;
        }
        if (id >= 0xB020 && id <= 0xB029 && parent >= 0xB001 && parent <= 0xB007) return track(id, at, end);
        if (id >= 0xB001 && id <= 0xB007 && parent == KFDATA) {
            node = Node();
            if (!children(at, end, id, depth + 1)) return false;
            nodes.push_back(node);
            return true;
        }
        return isContainer(id) ? children(at, end, id, depth + 1) : true;
    }

    // A 16-bit count followed by that many elements of size bytes.
    bool countedArray(size_t at, size_t end, size_t elementSize, unsigned* count) {
        if (end - at < 2) return fail("an array count is cut off");
        unsigned n = r.u16(at);
        if (n * elementSize > end - at - 2) return fail("an array is longer than its chunk");
        if (count) *count = n;
        return true;
    }

    bool faceArray(size_t at, size_t end, int depth) {
        if (end - at < 2) return fail("a face count is cut off");
        unsigned n = r.u16(at);
        size_t data = at + 2;
        if (n * 8u > end - data) return fail("a face array is longer than its chunk");
        if (n != 0 && points == 0) return fail("faces come before their points");
        for (unsigned f = 0; f < n; ++f) {
            for (int c = 0; c < 3; ++c) {
                if (r.u16(data + f * 8 + c * 2) >= points) return fail("a face uses a point that does not exist");
            }
        }
        faces = n;
        size_t sub = data + n * 8u;
        while (sub < end) {
            if (end - sub < 6) return fail("a chunk header is cut off");
            uint16_t id = r.u16(sub);
            uint32_t length = r.u32(sub + 2);
            if (length < 6 || length > end - sub) return fail("a chunk runs past its parent");
            size_t body = sub + 6, stop = sub + length;
            if (id == MSH_MAT_GROUP) {
                size_t after = r.stringEnd(body, stop);
                if (!after || stop - after < 2) return fail("a material group is cut off");
                unsigned count = r.u16(after);
                if (count * 2u > stop - after - 2) return fail("a material group is longer than its chunk");
                for (unsigned i = 0; i < count; ++i) {
                    if (r.u16(after + 2 + i * 2) >= faces) return fail("a material group names a face that does not exist");
                }
            } else if (id == SMOOTH_GROUP) {
                if (faces * 4u > stop - body) return fail("smoothing groups are shorter than the face list");
            } else if (id == 0x4190) {  // box map: six material names
                size_t p = body;
                for (int i = 0; i < 6; ++i) {
                    p = r.stringEnd(p, stop);
                    if (!p) return fail("a box map is cut off");
                }
            } else if (depth + 1 > kMaxDepth) {
                return fail("chunks nested too deeply");
            }
            sub = stop;
        }
        return true;
    }

    // Keys: frame, flags, the spline values the flags name, then the value.
    bool track(uint16_t id, size_t at, size_t end) {
        if (end - at < 14) return fail("a track header is cut off");
        uint32_t keys = r.u32(at + 10);
        size_t p = at + 14;
        if (keys > (end - p) / 6) return fail("a track has more keys than its chunk holds");
        for (uint32_t k = 0; k < keys; ++k) {
            if (end - p < 6) return fail("a track key is cut off");
            unsigned flags = r.u16(p + 4);
            p += 6;
            for (int bit = 0; bit < 5; ++bit) {
                if (flags & (1u << bit)) p += 4;
            }
            size_t value = 0;
            switch (id) {
            case 0xB020: case 0xB022: case 0xB025: value = 12; break;
            case 0xB021: value = 16; break;
            case 0xB023: case 0xB024: case 0xB027: case 0xB028: value = 4; break;
            case 0xB026: {
                if (p > end) return fail("a track key is cut off");
                size_t after = r.stringEnd(p, end);
                if (!after) return fail("a morph key is cut off");
                value = after - p;
                break;
            }
            default: value = 0; break;
            }
            if (p > end || value > end - p) return fail("a track key is cut off");
            p += value;
        }
        return true;
    }

    // Node ids are unique and parent links never form a loop (a parent that no node
    // has puts the node at the top).
    bool nodesAreSane() {
        std::map<int, int> parentOf;
        for (const Node& n : nodes) {
            if (!parentOf.emplace(n.id, n.parent).second) return fail("two keyframe nodes share an id");
        }
        for (const Node& n : nodes) {
            if (n.parent == NO_PARENT) continue;
            if (n.parent == n.id) return fail("a keyframe node is its own parent");
            int at = n.parent;
            for (size_t steps = 0; at != NO_PARENT; ++steps) {
                if (steps > nodes.size()) return fail("keyframe nodes form a loop");
                auto it = parentOf.find(at);
                if (it == parentOf.end()) break;
                at = it->second;
            }
        }
        return true;
    }

    Reader r;
    unsigned points = 0;
    unsigned faces = 0;
    Node node;
    std::vector<Node> nodes;
};
}  // namespace

bool check3dsChunks(const unsigned char* data, size_t size, const char** why) {
    Checker checker(data, size);
    bool ok = checker.run();
    if (why) *why = checker.why;
    return ok;
}

void hide3dsKeyframer(unsigned char* data, size_t size) {
    Reader r{data, size};
    if (!r.has(0, 6)) return;
    size_t end = std::min<size_t>(r.u32(2), size);
    for (size_t at = 6; at + 6 <= end;) {
        uint32_t length = r.u32(at + 2);
        if (length < 6 || length > end - at) return;
        if (r.u16(at) == KFDATA) {
            data[at] = 0xff;  // 0xB0FF: skipped as unknown
        }
        at += length;
    }
}
