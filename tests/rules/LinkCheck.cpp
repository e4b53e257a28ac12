// Linked with every object of one layer library and, for the rest, only the layers below it: a symbol that
// the layer uses but only a layer above defines leaves this program unlinkable.
int main() {
    return 0;
}
