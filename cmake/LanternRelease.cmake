# What the installed metadata says about this release: its date (the version
# is the project's), and where the project's repository is published.
# Move the date with the version, and add the release to the Debian changelog
# (packaging/changelog), which must name the same version.
set(LANTERN_RELEASE_DATE 2026-12-22)

# The repository's address is used by the links that installed
# metadata carries (the AppStream screenshots and homepage, the package's
# Homepage field). Taken from the clone's "origin" remote when that is a
# public GitHub or GitLab address; otherwise a placeholder, which a release
# build overrides with -DLANTERN_REPOSITORY_URL=https://...
set(lantern_placeholder_repository_url "https://lantern.example.org/lantern")

if(NOT DEFINED LANTERN_REPOSITORY_URL)
    set(lantern_repository_url ${lantern_placeholder_repository_url})
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} remote get-url origin
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE lantern_remote OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET RESULT_VARIABLE lantern_remote_result)
        # https://host/owner/name(.git) and git@host:owner/name(.git); a local
        # path (a clone of a clone) says nothing about the public address.
        if(lantern_remote_result EQUAL 0
           AND lantern_remote MATCHES "^(https://|git@)(github\\.com|gitlab\\.com)[:/]([^/]+/[^/]+)$")
            set(lantern_host ${CMAKE_MATCH_2})
            string(REGEX REPLACE "\\.git$" "" lantern_path "${CMAKE_MATCH_3}")
            set(lantern_repository_url "https://${lantern_host}/${lantern_path}")
        endif()
    endif()
    set(LANTERN_REPOSITORY_URL ${lantern_repository_url}
        CACHE STRING "Web address of the project's public repository")
endif()

if(LANTERN_REPOSITORY_URL STREQUAL lantern_placeholder_repository_url)
    message(STATUS "Repository address: ${LANTERN_REPOSITORY_URL} (a placeholder: no public "
                   "origin remote; set LANTERN_REPOSITORY_URL for a release)")
endif()

# Files of the main branch as served raw, for the screenshots the README shows.
if(LANTERN_REPOSITORY_URL MATCHES "^https://github\\.com/(.+)$")
    set(LANTERN_REPOSITORY_FILES_URL "https://raw.githubusercontent.com/${CMAKE_MATCH_1}/main")
elseif(LANTERN_REPOSITORY_URL MATCHES "^https://gitlab\\.com/")
    set(LANTERN_REPOSITORY_FILES_URL "${LANTERN_REPOSITORY_URL}/-/raw/main")
else()
    set(LANTERN_REPOSITORY_FILES_URL "${LANTERN_REPOSITORY_URL}/raw/main")
endif()
