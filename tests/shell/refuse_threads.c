// Preloaded into a program to play a machine that refuses threads (a process limit, a pids
// cgroup, no memory): QUORVEL_THREADS_GIVEN threads are made, every later pthread_create
// fails with EAGAIN. Unset: none is made.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>

typedef int (*Create)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*run)(void*), void* arg) {
  static int given = -1, asked = 0;
  if (__atomic_load_n(&given, __ATOMIC_ACQUIRE) < 0) {
    const char* s = getenv("QUORVEL_THREADS_GIVEN");
    __atomic_store_n(&given, s != NULL ? atoi(s) : 0, __ATOMIC_RELEASE);
  }
  if (__atomic_fetch_add(&asked, 1, __ATOMIC_ACQ_REL) >= __atomic_load_n(&given, __ATOMIC_ACQUIRE)) {
    return EAGAIN;
  }
  Create real = (Create)dlsym(RTLD_NEXT, "pthread_create");
  return real != NULL ? real(thread, attr, run, arg) : EAGAIN;
}
