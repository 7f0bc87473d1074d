// The game binary. It will register the upward hooks and run the process
// entry; until the process entry exists it only starts and ends.
int main()
{
    return 0;
}
