// Runs a piece of a test on a thread with a 1 MB stack, as a phone's
// secondary threads have: deep recursion there crashes at once.
#pragma once

#include <pthread.h>

#include <functional>

namespace testing_app {

inline void onSmallStack(const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t t;
  auto run = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  if (pthread_create(&t, &attr, run, const_cast<std::function<void()>*>(&body)) == 0) pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace testing_app
