// Black with the texel's alpha: the texture's shape as a shadow.
uniform sampler2D diffuseTex; // t0

in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    o_color = vec4(0.0, 0.0, 0.0, texture(diffuseTex, v_uv).a);
}
