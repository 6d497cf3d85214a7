// Sanitizer builds only. Mesa keeps allocations in globals of the driver
// modules it unloads at exit; once unmapped, the leak checker sees those
// blocks as lost. Leaving modules mapped keeps them reachable, and leak
// checks stay on for everything else.
#if defined(TERCET_SANITIZE)
extern "C" int dlclose(void*) { return 0; }
#endif
