// Placeholder until the utility is written.
int main() { return 0; }
