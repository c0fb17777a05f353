// The module that program_module_test opens: one entry point.
extern "C" int brisk_test_module_answer() { return 42; }
