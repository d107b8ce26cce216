// Keeps the support library non-empty until its helpers land.
namespace test_support_placeholder { int unused = 0; }
