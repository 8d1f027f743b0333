#!/bin/sh
# Stand-in downloader for the loader's tests: records where and how it was started.
{
  pwd -P
  echo "$#"
  for argument in "$@"; do echo "$argument"; done
} > started.partial && mv started.partial started
