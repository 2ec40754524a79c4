// Intrusive doubly linked list. A class T derives from OvListItem<T> to be a
// member of one OvList<T>; a class in two lists derives from two instantiations.
// The links point at the T objects. A list never owns its members: the list's
// owner deletes them, and a member's destructor unlinks it.
#pragma once

template <class T> class OvList;

template <class T> class OvListItem {
public:
    OvListItem() = default;
    OvListItem(const OvListItem&) = delete;
    OvListItem& operator=(const OvListItem&) = delete;
    ~OvListItem() { unlink(); }

    T* getNext() const { return next; }
    T* getPrev() const { return prev; }
    OvList<T>* getList() const { return list; }

    // Removes the item from its list; returns that list, or null when the item
    // was in none (nothing changes then).
    OvList<T>* unlink();

private:
    friend class OvList<T>;
    T* prev = nullptr;
    T* next = nullptr;
    OvList<T>* list = nullptr;
};

template <class T> class OvList {
public:
    OvList() = default;
    OvList(const OvList&) = delete;
    OvList& operator=(const OvList&) = delete;

    T* getFirst() const { return head; }
    unsigned getCount() const { return count; }

    // Registries insert at the head, so the newest member is found first.
    void insertFirst(T* item) {
        item_(item).unlink();
        OvListItem<T>& links = item_(item);
        links.list = this;
        links.prev = nullptr;
        links.next = head;
        if (head) item_(head).prev = item;
        head = item;
        ++count;
    }

    // Walks to the last member: there is no tail pointer.
    void insertLast(T* item) {
        item_(item).unlink();
        OvListItem<T>& links = item_(item);
        links.list = this;
        links.next = nullptr;
        if (!head) {
            links.prev = nullptr;
            head = item;
        } else {
            T* last = head;
            while (item_(last).next) last = item_(last).next;
            item_(last).next = item;
            links.prev = last;
        }
        ++count;
    }

    // Links the item in front of the member at index; an index at or past the
    // end appends.
    void insertAt(T* item, unsigned index) {
        item_(item).unlink();
        if (index >= count) {
            insertLast(item);
            return;
        }
        T* at = head;
        for (unsigned i = 0; i < index; ++i) at = item_(at).next;
        OvListItem<T>& links = item_(item);
        links.list = this;
        links.next = at;
        links.prev = item_(at).prev;
        if (links.prev) item_(links.prev).next = item;
        else head = item;
        item_(at).prev = item;
        ++count;
    }

    // Deletes every member through its (virtual, where it has one) destructor.
    void destroyAll() {
        while (head) delete head;
    }

private:
    friend class OvListItem<T>;
    static OvListItem<T>& item_(T* t) { return *static_cast<OvListItem<T>*>(t); }

    T* head = nullptr;
    unsigned count = 0;
};

template <class T> OvList<T>* OvListItem<T>::unlink() {
    OvList<T>* owner = list;
    if (!owner) return nullptr;
    if (prev) OvList<T>::item_(prev).next = next;
    else owner->head = next;
    if (next) OvList<T>::item_(next).prev = prev;
    --owner->count;
    prev = nullptr;
    next = nullptr;
    list = nullptr;
    return owner;
}
