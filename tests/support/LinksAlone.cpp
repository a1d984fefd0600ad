// Linked against one game library and what it declares, with every object of the library kept;
// building it is the check, running it only confirms the program starts.
int main() { return 0; }
