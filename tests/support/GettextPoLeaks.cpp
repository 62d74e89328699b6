// GNU gettext 0.21's libgettextpo never frees a few small strings: the name of each file it reads,
// the context of each message, and strings its parser copies. Programs linked with this file leave
// exactly those out of LeakSanitizer's reports; allocation stacks are recorded by the slow unwinder so
// that the names below can be found in them (the library has no frame pointers for the fast one). Ten
// frames reach the deepest of those names (six do) and take half the time of the default thirty on
// every allocation of the program.

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0:malloc_context_size=10";
}

// A program's standard error stays its own: no list of the suppressions used is added to it.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgettextpo_lex_start\n"
           "leak:libgettextpo_po_gram_lex\n"
           "leak:libgettextpo_string_list_append\n"
           "leak:po_message_set_msgctxt\n";
}
