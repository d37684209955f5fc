# A field longer than any number can be is refused for its row only.
printf '5,%s,20,120\n5,100,20,120\n' "$(head -c 70000 /dev/zero | tr '\0' '9')"
