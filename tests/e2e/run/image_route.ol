# A built image runs on its own, also with --native, which has no effect on
# images; a name ending in ".OLBC" is read as source.
# command: build {file}
# command: run image_route.olbc
# command: run --native image_route.olbc
# command: run -n image_route.olbc
# exit: 0 3 3 3
#> Compiled 'image_route.ol' -> 'image_route.olbc'
#> from the image
#> from the image
#> from the image

fn main() -> Int:
    print("from the image")
    return 3
