// A shared object of its own for the platform tests, which load, keep and unload it to see
// what keeps a library mapped. Nothing of the product is in it.
extern "C" __attribute__ ((visibility ("default"))) int halvessaProbeValue()
{
    return 42;
}
