/*
 * Draws meshes group by group, and collects objects to draw together with their matrices. A mesh
 * frees its geometry arrays as one set, while its groups only refer to their materials, which are
 * applied just before drawing. The queue keeps opaque groups, translucent objects and extras in
 * separate lists, and prepare() lays the translucent entries out as an array of pointers. Those
 * pointers hold only until clear() destroys the entries.
 */
#include "engine/engine_local.h"

OvMesh::OvMesh(const char* name_, IOvEngine* engine_) : name(name_), hash(nameHash(name_)), engine(engine_) {}

OvMesh::~OvMesh() { freeData(); }

void OvMesh::freeData() {
    // The arrays inside the groups must go first, as they are reached through data.groups.
    for (unsigned g = 0; g < data.groupCount; ++g) {
        delete[] data.groups[g].indices;
        delete[] data.groups[g].faces;
    }
    delete[] data.groups;
    delete[] data.faces;
    delete[] data.vertices;
    delete[] data.translucent;
    data = OvMeshData();
}

void OvMesh::render() {
    for (unsigned g = 0; g < data.groupCount; ++g) {
        OvMeshGroup& group = data.groups[g];
        if (!group.material) continue;
        group.material->apply();
        if (group.material->getShadeModel() == GL_SMOOTH) {
            // glInterleavedArrays replaces array pointers and switches; the push and pop give the
            // caller's back.
            glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
            glEnableClientState(GL_NORMAL_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnableClientState(GL_VERTEX_ARRAY);
            // This format reads eight packed floats per vertex: two texture coordinates, three for
            // the normal, three for the position. OvMeshVertex must keep that layout.
            glInterleavedArrays(GL_T2F_N3F_V3F, 0, data.vertices);
            // The whole group in one call: the same vertices in the same order
            // as one glArrayElement each, without a call per index.
            glDrawElements(group.mode, static_cast<GLsizei>(group.indexCount), GL_UNSIGNED_INT, group.indices);
            glPopClientAttrib();
        } else {
            // Each triangle is lit with its own face normal.
            glBegin(group.mode);
            for (unsigned j = 0; j < group.indexCount; ++j) {
                const OvMeshVertex& v = data.vertices[group.indices[j]];
                glTexCoord2fv(&v.u);
                // Indices 0 to 2 use faces[0], 3 to 5 use faces[1], so the group must consist of
                // separate triangles.
                glNormal3fv(group.faces[j / 3]->normal);
                glVertex3fv(v.position);
            }
            glEnd();
        }
    }
}

OvRenderQueue::~OvRenderQueue() {
    clear();
    delete[] sorted;
}

void OvRenderQueue::add(OvList<OvRenderQueueEntry>& list, void* object, const float matrix[16]) {
    OvRenderQueueEntry* entry = new OvRenderQueueEntry();
    // Only the pointer is kept, so the object must outlive the entry; the matrix is copied.
    entry->object = object;
    for (int i = 0; i < 16; ++i) entry->matrix[i] = matrix[i];
    list.insertFirst(entry);
}

void OvRenderQueue::addOpaqueGroup(OvMeshGroup* group, const float matrix[16]) { add(opaque, group, matrix); }
void OvRenderQueue::addTranslucentEntry(void* object, const float matrix[16]) { add(translucentList, object, matrix); }
void OvRenderQueue::addExtraEntry(void* object, const float matrix[16]) { add(extra, object, matrix); }

void OvRenderQueue::addMesh(IOvMesh* mesh, const float matrix[16]) {
    // Counting down while add() inserts at the front keeps the mesh's own order: adding 2, 1, 0
    // leaves 0, 1, 2.
    for (unsigned g = mesh->getGroupCount(); g-- > 0;) {
        OvMeshGroup* group = mesh->getGroup(g);
        if (group->material && !group->material->isBlendingEnabled()) addOpaqueGroup(group, matrix);
    }
    OvMeshData* data = mesh->getData();
    for (unsigned t = data->translucentCount; t-- > 0;) addTranslucentEntry(data->translucent[t], matrix);
}

void OvRenderQueue::prepare() {
    unsigned count = translucentList.getCount();
    // The array only grows. After 10 entries and then 4, slots 4 to 9 hold old pointers, so read
    // no further than the list's count.
    if (sortedCapacity < count) {
        delete[] sorted;
        sorted = new OvRenderQueueEntry*[count];
        sortedCapacity = count;
    }
    unsigned i = 0;
    for (OvRenderQueueEntry* e = translucentList.getFirst(); e; e = e->getNext()) sorted[i++] = e;
}

void OvRenderQueue::clear() {
    opaque.destroyAll();
    translucentList.destroyAll();
    extra.destroyAll();
}
