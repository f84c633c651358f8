// Marks this package as the dramatic dolly zoom: the runtime runs its own copy.
