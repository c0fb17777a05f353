# Fails unless the release version written down beside the build agrees with
# the project version: the upstream part of the newest debian/changelog entry
# ("1.1.0" of "brisk (1.1.0-1) unstable; ...") and the newest release of the
# AppStream metainfo, which lists the newest first.
#
#   cmake -DVERSION=1.1.0 -DSOURCE_DIR=... -DMETAINFO=... -P <this file>

set(changelog ${SOURCE_DIR}/debian/changelog)
if(NOT EXISTS ${changelog})
  message(FATAL_ERROR "${changelog} is missing")
endif()
file(STRINGS ${changelog} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^brisk \\(([0-9]+:)?([0-9][^ )]*)-([^ )-]+)\\) ")
  message(FATAL_ERROR "${changelog}: the first line is not "
                      "\"brisk (VERSION-REVISION) ...\": ${first_line}")
endif()
set(changelog_version ${CMAKE_MATCH_2})
if(NOT changelog_version STREQUAL VERSION)
  message(FATAL_ERROR
          "${changelog} is at ${changelog_version} but the project version "
          "in CMakeLists.txt is ${VERSION}: add a changelog entry for "
          "${VERSION}-1 (dch -v ${VERSION}-1), or mend project(VERSION)")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\"")
  message(FATAL_ERROR "${METAINFO} lists no <release>")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR
          "${METAINFO}: the newest release is ${CMAKE_MATCH_1} but the project "
          "version is ${VERSION}: add a <release version=\"${VERSION}\"> first")
endif()
message(STATUS "debian/changelog and the metainfo are at ${VERSION}")
