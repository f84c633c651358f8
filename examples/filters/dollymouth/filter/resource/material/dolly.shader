// Marks this package as the mouth-triggered dolly zoom: the runtime runs its own copy.
