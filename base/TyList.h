#pragma once

// The program's containers: a doubly linked list of values, its iterators, the
// comparable and sortable refinements, and a stack.
//
// A list with live iterators cannot lose or reassign elements through the list
// itself; while iterators live, elements are removed only through the only
// iterator on the list. Misuse prints "<class prefix><text>" on stderr and ends
// the program with exit status 255.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace ty_detail {

[[noreturn]] inline void fail(const char* prefix, const char* text) {
    std::fputs(prefix, stderr);
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(255);
}

[[noreturn]] inline void allocationFailed() {
    std::fputs("Error allocating memory.\n", stderr);
    std::fflush(stderr);
    std::exit(255);
}

// Links shared by list nodes and the iterator's removal sentinel.
struct Links {
    Links* prev = nullptr;
    Links* next = nullptr;
};

template <typename T> struct Node : Links {
    explicit Node(const T& v) : value(v) {}
    explicit Node(T&& v) : value(std::move(v)) {}
    T value;
};

} // namespace ty_detail

template <typename T> class TyIterator;
template <typename T> class TyReadOnlyIterator;

template <typename T> class TyList {
public:
    TyList() = default;
    TyList(const TyList& other) { append(other); }
    virtual ~TyList() {
        if (iterators_ != 0) fail("~TyList() - cannot destroy, iterators present");
        freeNodes();
    }

    TyList& operator=(const TyList& other) {
        if (iterators_ != 0) fail("operator=() - cannot reassign, iterators present");
        if (this == &other) return *this;
        freeNodes();
        append(other);
        return *this;
    }

    TyList& operator=(const T& value) {
        if (iterators_ != 0) fail("operator=() - cannot reassign, iterators present");
        // Copy first: the value may live in one of the nodes about to be freed.
        Node* node = newNode(value);
        freeNodes();
        linkAtTail(node);
        return *this;
    }

    void clear() {
        if (iterators_ != 0) fail("clear() - cannot clear, iterators present");
        freeNodes();
    }

    void append(const T& value) { linkAtTail(newNode(value)); }
    // The list takes value (for elements that cannot be copied, such as unique_ptr).
    void append(T&& value) { linkAtTail(newNode(std::move(value))); }
    void prepend(const T& value) { linkAtHead(newNode(value)); }
    // The list takes value (for elements that cannot be copied).
    void prepend(T&& value) { linkAtHead(newNode(std::move(value))); }
    // Appends copies of all elements of other in order (other may be this list).
    void append(const TyList& other) {
        int n = other.count_;
        Node* node = other.firstNode();
        for (int i = 0; i < n; ++i, node = asNode(node->next)) append(node->value);
    }

    void remove_head() {
        if (iterators_ != 0) fail("remove_head() - cannot remove element, iterators present");
        if (first_) unlink(first_);
    }
    void remove_tail() {
        if (iterators_ != 0) fail("remove_tail() - cannot remove element, iterators present");
        if (last_) unlink(last_);
    }

    T& head() {
        if (!first_) fail("head() - list is empty");
        return firstNode()->value;
    }
    const T& head() const { return const_cast<TyList*>(this)->head(); }
    T& tail() {
        if (!last_) fail("tail() - list is empty");
        return lastNode()->value;
    }
    const T& tail() const { return const_cast<TyList*>(this)->tail(); }

    T& operator[](int i) {
        if (i < 0 || i >= count_) fail("operator[] - invalid index");
        Node* node = firstNode();
        while (i-- > 0) node = asNode(node->next);
        return node->value;
    }
    const T& operator[](int i) const { return (*const_cast<TyList*>(this))[i]; }

    int size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }

    // A new list with the elements for which pred(element) is true, in list order.
    template <typename Pred> TyList select(Pred pred) const {
        TyList result;
        for (Node* node = firstNode(); node; node = asNode(node->next))
            if (pred(node->value)) result.append(node->value);
        return result;
    }

protected:
    using Node = ty_detail::Node<T>;
    using Links = ty_detail::Links;

    [[noreturn]] static void fail(const char* text) { ty_detail::fail("TyList: ", text); }

    static Node* asNode(Links* links) { return static_cast<Node*>(links); }
    Node* firstNode() const { return asNode(first_); }
    Node* lastNode() const { return asNode(last_); }
    int iteratorCount() const { return iterators_; }

    static Node* newNode(const T& value) {
        try {
            return new Node(value);
        } catch (const std::bad_alloc&) {
            ty_detail::allocationFailed();
        }
    }
    static Node* newNode(T&& value) {
        try {
            return new Node(std::move(value));
        } catch (const std::bad_alloc&) {
            ty_detail::allocationFailed();
        }
    }

    void linkAtHead(Node* node) {
        node->prev = nullptr;
        node->next = first_;
        if (first_)
            first_->prev = node;
        else
            last_ = node;
        first_ = node;
        ++count_;
    }

    void linkAtTail(Node* node) {
        node->prev = last_;
        node->next = nullptr;
        if (last_)
            last_->next = node;
        else
            first_ = node;
        last_ = node;
        ++count_;
    }

    // Links node into the list between prev and next (either may be null at an end).
    void linkBetween(Node* node, Links* prev, Links* next) {
        node->prev = prev;
        node->next = next;
        if (prev)
            prev->next = node;
        else
            first_ = node;
        if (next)
            next->prev = node;
        else
            last_ = node;
        ++count_;
    }

    void unlink(Links* node) {
        if (node->prev)
            node->prev->next = node->next;
        else
            first_ = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            last_ = node->prev;
        --count_;
        delete asNode(node);
    }

private:
    friend class TyIterator<T>;
    friend class TyReadOnlyIterator<T>;

    void freeNodes() {
        Links* node = first_;
        while (node) {
            Links* next = node->next;
            delete asNode(node);
            node = next;
        }
        count_ = 0;
        first_ = last_ = nullptr;
    }

    int count_ = 0;
    mutable int iterators_ = 0; // read-only iterators attach to const lists too
    Links* first_ = nullptr;
    Links* last_ = nullptr;
};

// Iterator that may change the list: remove, replace and insert around the
// current element. After remove_current() it stands on its own sentinel, which
// remembers the removed node's neighbours.
template <typename T> class TyIterator {
public:
    explicit TyIterator(TyList<T>& list) : list_(&list), current_(list.first_) {
        ++list_->iterators_;
    }
    TyIterator(const TyIterator& other)
        : list_(other.list_), sentinel_(other.sentinel_),
          current_(other.onSentinel() ? &sentinel_ : other.current_) {
        ++list_->iterators_;
    }
    TyIterator& operator=(const TyIterator& other) {
        if (this == &other) return *this;
        ++other.list_->iterators_;
        --list_->iterators_;
        list_ = other.list_;
        sentinel_ = other.sentinel_;
        current_ = other.onSentinel() ? &sentinel_ : other.current_;
        return *this;
    }
    ~TyIterator() { --list_->iterators_; }

    T& operator*() const {
        if (!hasElement()) fail("operator*() - no current element");
        return node()->value;
    }
    T& current() const {
        if (!hasElement()) fail("current() - no current element");
        return node()->value;
    }

    TyIterator& operator++() {
        if (!current_) fail("operator++() - no next element");
        current_ = current_->next;
        return *this;
    }

    bool isValid() const { return current_ != nullptr; }
    explicit operator bool() const { return isValid(); }

    void reset() { current_ = list_->first_; }

    void remove_current() {
        if (!current_) fail("remove_current() - no current element");
        if (onSentinel()) fail("remove_current() - current element has already been removed");
        if (list_->iterators_ > 1)
            fail("remove_current() - cannot remove element, more than one iterator");
        sentinel_.prev = current_->prev;
        sentinel_.next = current_->next;
        list_->unlink(current_);
        current_ = &sentinel_;
    }

    void replace_current_with(const T& value) {
        if (!current_) fail("replace_current_with() - no current element");
        if (onSentinel()) fail("replace_current_with() - current element has been deleted");
        node()->value = value;
    }

    void insert_after_current(const T& value) {
        if (!current_) fail("insert_after_current() - no current element");
        insertAfter(TyList<T>::newNode(value));
    }
    // The list takes value (for elements that cannot be copied).
    void insert_after_current(T&& value) {
        if (!current_) fail("insert_after_current() - no current element");
        insertAfter(TyList<T>::newNode(std::move(value)));
    }

    void insert_before_current(const T& value) {
        if (!current_) fail("insert_before_current() - no current element");
        Node* node = TyList<T>::newNode(value);
        if (onSentinel()) {
            insertIntoGap(node);
            sentinel_.prev = node; // the new element takes the removed one's place
        } else {
            list_->linkBetween(node, current_->prev, current_);
        }
    }

private:
    using Node = ty_detail::Node<T>;
    using Links = ty_detail::Links;

    [[noreturn]] static void fail(const char* text) { ty_detail::fail("TyIterator: ", text); }

    bool onSentinel() const { return current_ == &sentinel_; }
    bool hasElement() const { return current_ && !onSentinel(); }
    Node* node() const { return static_cast<Node*>(current_); }

    // Links node after the current element (or into the gap the removed one left).
    void insertAfter(Node* node) {
        if (onSentinel()) {
            insertIntoGap(node);
            sentinel_.next = node; // the new element follows the removed one
        } else {
            list_->linkBetween(node, current_, current_->next);
        }
    }

    // Links node into the gap the removed element left. The remembered
    // neighbours are still in the list (nothing else can remove while this
    // iterator lives), but appends or prepends may have happened at the ends.
    void insertIntoGap(Node* node) {
        if (sentinel_.next)
            list_->linkBetween(node, sentinel_.next->prev, sentinel_.next);
        else if (sentinel_.prev)
            list_->linkBetween(node, sentinel_.prev, sentinel_.prev->next);
        else
            list_->linkAtTail(node);
    }

    TyList<T>* list_;
    Links sentinel_;
    Links* current_;
};

// Iterator that reads only; it still counts as a live iterator of its list.
template <typename T> class TyReadOnlyIterator {
public:
    explicit TyReadOnlyIterator(const TyList<T>& list) : list_(&list), current_(list.first_) {
        ++list_->iterators_;
    }
    TyReadOnlyIterator(const TyReadOnlyIterator& other)
        : list_(other.list_), current_(other.current_) {
        ++list_->iterators_;
    }
    TyReadOnlyIterator& operator=(const TyReadOnlyIterator& other) {
        ++other.list_->iterators_;
        --list_->iterators_;
        list_ = other.list_;
        current_ = other.current_;
        return *this;
    }
    ~TyReadOnlyIterator() { --list_->iterators_; }

    const T& operator*() const {
        if (!current_) fail("operator*() - no current element");
        return static_cast<const ty_detail::Node<T>*>(current_)->value;
    }
    TyReadOnlyIterator& operator++() {
        if (!current_) fail("operator++() - no next element");
        current_ = current_->next;
        return *this;
    }
    TyReadOnlyIterator& operator--() {
        if (!current_) fail("operator--() - no previous element");
        current_ = current_->prev;
        return *this;
    }

    bool isValid() const { return current_ != nullptr; }
    explicit operator bool() const { return isValid(); }

private:
    [[noreturn]] static void fail(const char* text) {
        ty_detail::fail("TyReadOnlyIterator: ", text);
    }

    const TyList<T>* list_;
    const ty_detail::Links* current_;
};

// A list of values with ==.
template <typename T> class TyComparableList : public TyList<T> {
    using Base = TyList<T>;

protected:
    using Base::asNode;
    using typename Base::Node;

public:
    TyComparableList() = default;
    explicit TyComparableList(const TyList<T>& other) : Base(other) {}
    using Base::clear;
    using Base::operator=;

    int count(const T& value) const {
        int n = 0;
        for (Node* node = this->firstNode(); node; node = asNode(node->next))
            if (node->value == value) ++n;
        return n;
    }

    bool contains(const T& value) const { return find(value) != nullptr; }
    // True when every element of other is contained in this list.
    bool contains(const TyComparableList& other) const {
        for (Node* node = other.firstNode(); node; node = asNode(node->next))
            if (!contains(node->value)) return false;
        return true;
    }

    bool operator==(const TyComparableList& other) const {
        if (this == &other) return true;
        if (this->size() != other.size()) return false;
        Node* a = this->firstNode();
        Node* b = other.firstNode();
        for (; a; a = asNode(a->next), b = asNode(b->next))
            if (!(a->value == b->value)) return false;
        return true;
    }

    // Removes every element equal to value.
    void clear(const T& value) {
        if (this->iteratorCount() != 0) fail("clear() - cannot remove elements, iterators present");
        removeAllEqual(value);
    }
    void clear(const TyComparableList& other) {
        if (this->iteratorCount() != 0) fail("clear() - cannot remove elements, iterators present");
        if (this == &other) {
            Base::clear();
            return;
        }
        for (Node* node = other.firstNode(); node; node = asNode(node->next))
            removeAllEqual(node->value);
    }

    // Removes the element equal to value that is nearest the tail, if any.
    TyComparableList& operator-=(const T& value) {
        if (this->iteratorCount() != 0)
            fail("operator-=() - cannot remove elements, iterators present");
        removeLastEqual(value);
        return *this;
    }
    TyComparableList& operator-=(const TyComparableList& other) {
        if (this->iteratorCount() != 0)
            fail("operator-=() - cannot remove elements, iterators present");
        if (this == &other) {
            Base::clear();
            return *this;
        }
        for (Node* node = other.firstNode(); node; node = asNode(node->next))
            removeLastEqual(node->value);
        return *this;
    }

private:
    [[noreturn]] static void fail(const char* text) { ty_detail::fail("TyComparableList: ", text); }

    Node* find(const T& value) const {
        for (Node* node = this->firstNode(); node; node = asNode(node->next))
            if (node->value == value) return node;
        return nullptr;
    }

    // value is copied: it may be an element of this list.
    void removeAllEqual(T value) {
        Node* node = this->lastNode();
        while (node) {
            Node* prev = asNode(node->prev);
            if (node->value == value) this->unlink(node);
            node = prev;
        }
    }
    void removeLastEqual(const T& value) {
        for (Node* node = this->lastNode(); node; node = asNode(node->prev)) {
            if (node->value == value) {
                this->unlink(node);
                return;
            }
        }
    }
};

// A list of values with < (and == for the comparable operations).
template <typename T> class TySortableList : public TyComparableList<T> {
    using Base = TyComparableList<T>;
    using Base::asNode;
    using typename Base::Node;

public:
    TySortableList() = default;
    explicit TySortableList(const TyList<T>& other) : Base(other) {}
    using Base::operator=;

    // The first element (from the head) holding the smallest value.
    T& min() {
        if (this->isEmpty()) fail("min() - empty list");
        Node* best = this->firstNode();
        for (Node* node = asNode(best->next); node; node = asNode(node->next))
            if (node->value < best->value) best = node;
        return best->value;
    }
    const T& min() const { return const_cast<TySortableList*>(this)->min(); }

    // The first element (from the head) holding the largest value.
    T& max() {
        if (this->isEmpty()) fail("max() - empty list");
        Node* best = this->firstNode();
        for (Node* node = asNode(best->next); node; node = asNode(node->next))
            if (best->value < node->value) best = node;
        return best->value;
    }
    const T& max() const { return const_cast<TySortableList*>(this)->max(); }

    // Ascending quicksort that swaps values between nodes; nodes stay linked as
    // they are, so pointers to nodes remain valid.
    void sort() {
        int n = this->size();
        if (n < 2) return;
        Node** nodes = nullptr;
        try {
            nodes = new Node*[n];
        } catch (const std::bad_alloc&) {
            ty_detail::allocationFailed();
        }
        Node* node = this->firstNode();
        for (int i = 0; i < n; ++i, node = asNode(node->next)) nodes[i] = node;
        quicksort(nodes, 0, n - 1);
        delete[] nodes;
    }

    // Fewer elements is less; with equal counts the first differing element decides.
    bool operator<(const TySortableList& other) const {
        if (this == &other) return false;
        if (this->size() != other.size()) return this->size() < other.size();
        Node* a = this->firstNode();
        Node* b = other.firstNode();
        for (; a; a = asNode(a->next), b = asNode(b->next)) {
            if (a->value < b->value) return true;
            if (b->value < a->value) return false;
        }
        return false;
    }

private:
    [[noreturn]] static void fail(const char* text) { ty_detail::fail("TySortableList: ", text); }

    static void swapValues(Node* a, Node* b) {
        T tmp = a->value;
        a->value = b->value;
        b->value = tmp;
    }

    // Pivot: the larger of the first element and the first one after it that
    // differs. The partition splits at l: values before l are < pivot, the rest
    // >= pivot, both parts non-empty. The smaller part is sorted by recursion and
    // the larger one by the loop, which keeps the stack shallow; the parts are
    // disjoint, so the order in which they are sorted does not change the result.
    static void quicksort(Node** a, int first, int last) {
        while (first < last) {
            int k = first + 1;
            while (k <= last && !(a[k]->value < a[first]->value) &&
                   !(a[first]->value < a[k]->value))
                ++k;
            if (k > last) return; // all equal
            T pivot = a[first]->value < a[k]->value ? a[k]->value : a[first]->value;

            int l = first;
            int r = last;
            do {
                swapValues(a[l], a[r]);
                while (a[l]->value < pivot) ++l;
                while (!(a[r]->value < pivot)) --r;
            } while (r >= l);

            if (l - 1 - first < last - l) {
                quicksort(a, first, l - 1);
                first = l;
            } else {
                quicksort(a, l, last);
                last = l - 1;
            }
        }
    }
};

// A stack kept at the head end of a list.
template <typename T> class TyStack : public TyList<T> {
public:
    void push(const T& value) { this->prepend(value); }
    // The stack takes value (for elements that cannot be copied, such as unique_ptr).
    void push(T&& value) { this->prepend(std::move(value)); }
    T pop() {
        if (this->isEmpty()) {
            std::fputs("TyStack: pop()", stderr);
            std::fputs(" - stack empty\n", stderr);
            std::fflush(stderr);
            std::exit(255);
        }
        T value = std::move(this->head());
        this->remove_head();
        return value;
    }
};
