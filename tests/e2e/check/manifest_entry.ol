# Without an argument, check uses the manifest's entry point.
# command: check
#> Check passed: syntax and types valid for './ok.ol'
# platform: linux
