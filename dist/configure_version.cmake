# cmake -DIN=FILE -DOUT=FILE -DPROJECT_VERSION=X.Y.Z -P configure_version.cmake
# Puts the version into a file written at build time, as configure_file does
# at configure time for the others.
configure_file(${IN} ${OUT} @ONLY)
