// The one unit of a target that only makes the precompiled header of a group
// of targets (cmake/PrecompiledHeaders.cmake).
