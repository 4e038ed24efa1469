// What LeakSanitizer must not blame this program for, in a sanitized build: memory the
// print system's library keeps for good. Listing the print queues makes libcups build
// a cache of a queue's PPD whose strings it never frees (about 40 bytes each time a
// queue is looked at); nothing this program holds could free them.
#if defined(__SANITIZE_ADDRESS__)
#define QUELTRA_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELTRA_LSAN 1
#endif
#endif

#ifdef QUELTRA_LSAN
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdCacheCreateWithPPD\n"; }
// The count of what was let pass would follow the command's own messages on stderr,
// which scripts and tests read.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
