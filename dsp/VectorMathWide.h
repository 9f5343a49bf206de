#pragma once

/** VectorMath's calls into libmvec's four-lane (AVX2) functions. They live in a file of their own,
    compiled for AVX2 as a whole: only then does every compiler pass the four-double vectors in
    registers, as libmvec expects. With AVX2 on a single function only, clang still passes them
    on the stack (it chooses the calling convention per file), and libmvec reads whatever the
    registers held: the powers of ten came out as 10^10. Called only where the processor has AVX2.

    function is the libmvec entry point as dlsym found it. */
namespace VectorMath::Wide
{
    /** False where this file was built without AVX2 (another processor family): the functions
        below then do nothing, and VectorMath never offers the four-lane kind. */
    bool isBuilt() noexcept;

    /** out[i] = f (in[i]), f taking and returning four doubles. */
    void map (void* function, const double* in, double* out, int n) noexcept;
}
