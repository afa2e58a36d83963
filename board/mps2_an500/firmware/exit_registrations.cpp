// The C++ library's memory resources, behind the touch script's containers, register their
// destructors for program exit when the firmware starts. The emulated firmware never returns
// into a C run-time (semihosting ends the run), so the registrations are dropped here instead
// of going into newlib's exit table. The discovery board's firmware links none of this.
extern "C" {

// The handle registrations name their module by; one module here.
void* __dso_handle = &__dso_handle;

int __aeabi_atexit(void* object, void (*destructor)(void*), void* module);
int __aeabi_atexit(void*, void (*)(void*), void*) {
    return 0;
}

} // extern "C"
