#pragma once

namespace tempera {

// A link of an intrusivelist. It leaves its list when it is destroyed.
class listnode {
 public:
  listnode() = default;
  listnode(const listnode&) = delete;
  listnode& operator=(const listnode&) = delete;
  ~listnode() { unlink(); }

  void unlink() {
    prev_->next_ = next_;
    next_->prev_ = prev_;
    prev_ = next_ = this;
  }

 private:
  template <class T>
  friend class intrusivelist;

  listnode* prev_ = this;
  listnode* next_ = this;
};

// A circular doubly linked list of objects derived from listnode, which it does not own.
template <class T>
class intrusivelist {
 public:
  struct iterator {
    T& operator*() const { return static_cast<T&>(*node); }
    void operator++() { node = node->next_; }
    bool operator==(const iterator&) const = default;

    listnode* node;
  };

  iterator begin() { return {sentinel_.next_}; }
  iterator end() { return {&sentinel_}; }
  bool empty() const { return sentinel_.next_ == &sentinel_; }
  T& first() const { return static_cast<T&>(*sentinel_.next_); }
  T& last() const { return static_cast<T&>(*sentinel_.prev_); }

  // Moves a node, from whichever list it is in, to the end of this one.
  void append(T& element) {
    listnode& node = element;
    node.unlink();
    node.prev_ = sentinel_.prev_;
    node.next_ = &sentinel_;
    sentinel_.prev_->next_ = &node;
    sentinel_.prev_ = &node;
  }

 private:
  listnode sentinel_;
};

}  // namespace tempera
