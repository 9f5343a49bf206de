#pragma once

/** Keeping this product's code mapped while a thread of ours still runs it. A host unloads a
    plug-in library once its last instance is gone; a background thread that could not stop in
    time (a file read stuck on a hung network folder) would then go on executing unmapped code.
    Such a thread can be neither waited for without bound nor killed (a killed thread leaves its
    locks and the allocator as they were, and JUCE's catch-all around a thread's body turns the
    cancellation into an abort of the host), so its library stays loaded instead. */
namespace Platform
{
    /** Keeps the shared object that holds the address loaded until the process ends, whatever
        its host does with it later. False when the address lies in no shared object that can
        be unloaded (the main program, which never is, or an address of no loaded object). */
    bool keepLibraryLoaded (const void* addressInside);

    /** keepLibraryLoaded for the code of this product (the plug-in library, or the program the
        product is linked into). */
    bool keepThisLibraryLoaded();
}
