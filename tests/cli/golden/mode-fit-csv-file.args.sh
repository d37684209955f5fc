#!/bin/sh
# The table from a file next to this script.
echo --fit-csv
echo "$(dirname "$0")/mode-fit-csv-agm.csv"
echo --load
echo 20
