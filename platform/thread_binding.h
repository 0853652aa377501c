#pragma once
// What a thread is working on. A compilation owns one record of each
// module's state; while it runs, each record is bound to the running thread,
// so that two compilations on two threads never share a record and a module
// reaches its own through `bound<T>()` without a global of its own.

namespace platform {

template <typename T>
class ThreadBinding {
 public:
  explicit ThreadBinding(T& object) : saved_(current_) { current_ = &object; }
  ~ThreadBinding() { current_ = saved_; }
  ThreadBinding(const ThreadBinding&) = delete;
  ThreadBinding& operator=(const ThreadBinding&) = delete;

  static T* current() { return current_; }

 private:
  T* saved_;
  static inline thread_local T* current_ = nullptr;
};

// The record of type T of the compilation running on this thread. Calling it
// with none bound is a fault of the caller (no compilation was entered).
template <typename T>
T& bound() {
  return *ThreadBinding<T>::current();
}

}  // namespace platform
