// A shared library without a version function.
extern "C" __attribute__((visibility("default"))) int TvPlainLibAnswer() { return 42; }
